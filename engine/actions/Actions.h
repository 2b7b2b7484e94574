#pragma once
// Every action of the engine in one include.

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/ActionTween.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/PathActions.h"
#include "engine/actions/TransformActions.h"
