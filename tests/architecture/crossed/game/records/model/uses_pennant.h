#include "pennant/model/standings.h"
