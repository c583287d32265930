// SPDX-License-Identifier: GPL-3.0-or-later
#include "CurrentLanguage.h"

QString currentLanguage;
