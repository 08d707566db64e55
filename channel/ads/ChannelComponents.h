#pragma once

// Registers the scene components of the channel services with the component registry, so that
// scenes and templates can name them.
void RegisterChannelComponents();
