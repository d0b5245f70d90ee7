#include "replay_report.h"
