#include "players/ui/ranking_window.h"
