#pragma once

#include <cstdint>
#include <string>

// The few JNI types that the native entries name. On Linux there is no Java
// side: the host makes these objects itself and calls the entries as the
// activity would.

using jint = std::int32_t;
using jfloat = float;
using jboolean = std::uint8_t;

constexpr jboolean JNI_FALSE = 0;
constexpr jboolean JNI_TRUE = 1;
constexpr jint JNI_VERSION_1_6 = 0x00010006;

// The virtual machine and a thread's environment: opaque, never looked into.
struct JavaVM {};
struct JNIEnv {};

// The calling Java object, and a Java string holding UTF-8 text.
struct VtlJavaObject {};
struct VtlJavaString : VtlJavaObject {
    std::string utf8;
};
using jobject = VtlJavaObject*;
using jstring = VtlJavaString*;

#define JNIEXPORT __attribute__((visibility("default")))
#define JNICALL
