#pragma once
// The heading a hero is named by in its information, its spell book and the meeting: the class and the
// level in the small light font around the name in the large gold one.

#include "vuvoz/base/String.h"

class Hero;

String HeroHeading(const Hero& hero);
