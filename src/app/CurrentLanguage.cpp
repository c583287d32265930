/*
 * Defines the one language code that the whole program shares.
 */
#include "CurrentLanguage.h"

QString currentLanguage;
