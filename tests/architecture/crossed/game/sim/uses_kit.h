#include "kit/twips.h"
