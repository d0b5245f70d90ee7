#include <QWidget>
#include "kit/twips.h"
