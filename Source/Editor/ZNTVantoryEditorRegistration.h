#pragma once
// Registers the editor's value transformers (under their class names) and formatter classes,
// so that forms can name them, and gives the plug-in the factory of the hex colour
// transformer that its set-up registers. Called once at start-up, before any page is made;
// each call replaces the instances registered before.

void registerEditorValueTransformers();
