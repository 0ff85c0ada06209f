#include "svn/meta/TitleScene.h"

#include "svn/world/VTLMap.h"

TitleScene::TitleScene() {
    init();
    VTLMap::destroySharedMap();
}
