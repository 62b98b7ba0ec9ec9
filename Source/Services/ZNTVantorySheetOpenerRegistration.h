#pragma once
// Gives the editor the openers of the tool sheets this library holds (the manual send, the
// CSS customizer and the S3 file picker). Called once at start-up.

void registerSheetOpeners();
