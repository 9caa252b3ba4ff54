// All that a component class commonly needs, in one include.
#pragma once

#include "engine/scene/authored_event.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/scene/handle.h"
#include "engine/scene/maths.h"
#include "engine/scene/node.h"
#include "engine/scene/references.h"
#include "engine/scene/template.h"
#include "engine/time/routine.h"
#include "engine/time/time.h"
