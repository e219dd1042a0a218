#pragma once

#include "core/project_document.h"

// A document's texts or state set directly, as a damaged file or an
// older version might leave them: no command runs and nothing is
// calculated.
namespace hydrolark {

template <typename Edit>
void EditTexts(ProjectDocument& doc, Edit edit) {
    FieldTexts texts = doc.texts();
    edit(texts);
    doc.startFrom(texts, doc.state());
}

template <typename Edit>
void EditState(ProjectDocument& doc, Edit edit) {
    ChannelState state = doc.state();
    edit(state);
    doc.startFrom(doc.texts(), state);
}

}  // namespace hydrolark
