/*
 * Switches the assigned coin animation object on; nothing here switches it off.
 */
#include "game/track/ActivateCoins.h"

#include "platform/engine/GameObject.h"

void ActivateCoins::PlayCoinAnim() { coinsAnim->setActive(true); }
