/*
 * Checks owner and name first, then only the callback form that paramNum selects, matched by
 * target and operation.
 */
#include "framework/events/EventListener.h"

namespace bp {

bool EventListener::IsEqual(const EventListener& l, int paramNum) const {
    if (obj != l.obj || type != l.type) return false;
    if (paramNum == 1) return funcOneParamDelegate == l.funcOneParamDelegate;
    if (paramNum == 0) return funcDelegate == l.funcDelegate;
    return false;
}

} // namespace bp
