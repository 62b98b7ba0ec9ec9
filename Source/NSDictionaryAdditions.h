#pragma once
// The published form of a settings group or record: a JSON-ready deep copy.

#include "Platform/Value.h"

class Dictionary;

// Copies the receiver deeply and rewrites the copy for publishing: "id" becomes "ID",
// cost coupon codes become digests, blacklist notes and disabled option sets go, dates
// become texts, the cart disclaimer loses its outer paragraph. With export parameters and
// a receiver holding "general" and "email", the receiver's own "general" first gets the
// published addresses ("siteURL", "pageURL", "checklistURL").
DictionaryPtr JSONcopy(Dictionary &receiver, const DictionaryPtr &params = {});
