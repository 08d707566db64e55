#pragma once

// Makes Actor and AnimatorIKHolder placeable in templates and scenes.
void RegisterActorComponents();
