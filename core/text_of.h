// The program's texts in the language of the run.
#pragma once

#include "core/state.h"
#include "texts/texts.h"

namespace wv {

// The text of id in the language of the state.
inline const char* text_of(const State& st, TextId id) {
  return text_for(id, st.lang);
}

}  // namespace wv
