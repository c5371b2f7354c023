#pragma once

// The catalogue texts of a kind are part of its window description.
#include "lang/KindWindow.h"
