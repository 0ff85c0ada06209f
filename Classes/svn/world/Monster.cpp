#include "svn/world/Monster.h"

Monster* Monster::create() {
    auto* monster = new Monster();
    monster->autorelease();
    return monster;
}
