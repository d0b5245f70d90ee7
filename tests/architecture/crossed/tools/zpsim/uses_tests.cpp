#include "support/game_bot.h"
