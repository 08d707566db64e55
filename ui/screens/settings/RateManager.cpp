/*
 * Builds a fresh strategy for each rating and runs it.
 */
#include "ui/screens/settings/RateManager.h"

void RateManager::Init() {
    rateObj = std::make_unique<RateEditor>();
}

void RateManager::Rate() {
    Init();
    rateObj->Rate();
}
