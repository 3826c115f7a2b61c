#include "definitions/catalogue.h"
#include "definitions/definitiontable.h"
#include "definitions/definitionoptions.h"
#include "definitions/definitionstate.h"

void ForEachDefinition(Catalogue& catalogue, bool fromFirst, const DefinitionCallback& callback)
{
    DefinitionOptions& options = catalogue.options();
    DefinitionState& state = catalogue.table().state();
    const QString key = catalogue.SelectionPathKey();
    const bool autoFirst = options.AutoFirstElm();
    options.SetAutoFirstElm(false);
    options.SetDrawingTabVisible(false);

    const int firstCategory = fromFirst ? 0 : std::max(0, catalogue.categoryIndex());
    const int firstObject = fromFirst ? 0 : catalogue.objectIndex() + 1;
    bool continueWalk = true;
    for (int c = firstCategory; continueWalk && c < catalogue.categories().size(); ++c) {
        state.ActivationMode = 4;
        catalogue.chooseCategory(c);
        for (int o = c == firstCategory ? firstObject : 0;
             continueWalk && o < catalogue.objects().size(); ++o) {
            state.ActivationMode = 4;
            catalogue.chooseObject(o);
            // A sub-group replaces the list by its children; the walk goes on over that list
            // from its start. The depth of the selection path bounds how deep that can go, so
            // a sub-group among its own children ends too.
            for (int e = 0; continueWalk && e < catalogue.elements().size(); ++e) {
                state.ActivationMode = 4;
                switch (catalogue.chooseElement(e)) {
                case Catalogue::ElementChoice::Activated: callback(continueWalk); break;
                case Catalogue::ElementChoice::OpenedSubGroup: e = -1; break;
                case Catalogue::ElementChoice::None: break;
                }
            }
        }
    }

    options.SetDrawingTabVisible(true);
    if (continueWalk)
        catalogue.RestoreSelectionPath(key);
    options.SetAutoFirstElm(autoFirst);
    state.ActivationMode = 0;
}
