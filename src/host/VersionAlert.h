// The alert for a host that lacks a callback the plug-in needs: a warning box
// with no owner and no caption, text from the module's string table.
#pragma once

// Shows "... requires <product> <version> or later functionality." with version
// in place of "^1"; returns when the user has closed the box.
void ShowVersionAlert(const char* version);
