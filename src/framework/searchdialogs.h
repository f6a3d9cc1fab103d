#pragma once

// The search dialogs, created once at library start and kept hidden between uses.
#include "framework/pesquisaglobal.h"
#include "framework/pesquisaglobal2.h"
#include "framework/pesquisaglobal5.h"
#include "framework/pesquisaglobal5report.h"
