#pragma once

namespace darvel {

// Lets pending window events run (no-op without an application object).
void ProcessEvents();

} // namespace darvel
