#include "host/VersionAlert.h"

void ShowVersionAlert(const char* /*version*/) {}
