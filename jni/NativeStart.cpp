/*
 * Answers the library load with the JNI version and turns a new render surface into a view size, a
 * director set up from that view, and a launch, in that order.
 */
#include "engine/backend/View.h"
#include "engine/base/Log.h"
#include "engine/time/Director.h"
#include "jni/ApplicationLaunch.h"
#include "jni/NativeEntries.h"

namespace {

JavaVM* javaVm = nullptr;

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    javaVm = vm;
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL Java_com_cindral_VTL_VantrelsRenderer_nativeInit(JNIEnv*, jobject, jint width,
                                                                        jint height) {
    // A size that is not positive leaves the view and the director as they were and launches
    // nothing.
    if (width <= 0 || height <= 0) {
        engine::log("render surface of %dx%d ignored", width, height);
        return;
    }
    engine::View& view = engine::View::getInstance();
    view.setFrameSize(engine::Size(static_cast<float>(width), static_cast<float>(height)));
    view.applyTo(engine::Director::getInstance());
    ApplicationLaunch::launch();
}
}
