#pragma once
// Registers the editor's value transformers (under their class names) and formatter classes,
// so that forms can name them. The plug-in's set-up calls it; each call replaces the
// instances registered before.

void registerEditorValueTransformers();
