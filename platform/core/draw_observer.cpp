// The hook through which a backend sees every drawing operation.
#include "core/kit_core.h"

namespace {
kit::DrawObserver observer = nullptr;
}

void kit::SetDrawObserver(DrawObserver newObserver) {
    observer = newObserver;
}

bool kit::IsDrawObserved() {
    return observer != nullptr;
}

void kit::NotifyDraw(const DrawCall &call) {
    if (observer != nullptr) {
        observer(call);
    }
}
