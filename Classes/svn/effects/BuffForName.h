#pragma once

#include <string>
#include <vector>

#include "svn/Types.h"

class BuffController;

// A fresh, autoreleased buff controller for a buff named in data, with its argument texts (counted
// from the first), duration and stack type; none for a name it does not know. A missing argument
// reads as "".
BuffController* buffForName(const char* name, std::vector<std::string> arguments, int dur,
                            _stackType stackType);
