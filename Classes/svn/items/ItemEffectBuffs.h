#pragma once

class BuffController;
class SuperItemEffect;

// A fresh autoreleased buff controller, holding one new model, for a buff effect of an item:
// `buffForName` of its name, arguments, duration and stack type. None for no effect, an empty name
// (nothing else is read then) or a name `buffForName` does not build.
BuffController* buffForSuperItemEffect(const SuperItemEffect* effect);
