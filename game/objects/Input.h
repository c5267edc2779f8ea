// The pointer: its picture, the hover box, clicks in play and the editor controls.
#pragma once

#include "game/core/View.h"  // UpdatePointer
