#pragma once
// Gives the editor the openers of the tool sheets this library holds (the manual send and
// the CSS customizer). Called once at start-up.

void registerSheetOpeners();
