/*
 * Places block references, either of a block or drawing file named by the person or of a drawing
 * file attached as an external reference. Both commands first settle the block definition, then
 * run a PlacementDialogue until it takes no more replies, and insert only when the placement is
 * complete. The Bind option takes another path: it turns existing external references into plain
 * blocks and places nothing.
 */
#include "cadhost/acad/blockinsertion.h"
#include "cadhost/acad/commandline.h"
#include "cadhost/acad/commands.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/dxf/dxffile.h"

#include <QFileInfo>

namespace cadhost {

// -INSERT: a block of the drawing or a drawing file, placed with its attributes. Esc at an
// attribute prompt keeps the defaults of the rest.
CommandRoutine insertCommand(CommandContext& c)
{
    Drawing& d = c.drawing();
    const Reply n = co_await ask(Prompt::name(QStringLiteral("Podaj nazwę bloku lub [?]:"), true));
    if (!n.is(Reply::Type::Text)) {
        co_return;
    }
    QString error;
    const QString block = resolveInsertBlock(d, n.text, &error);
    // An empty name means the block could not be resolved; the reason is in error.
    if (block.isEmpty()) {
        c.error(error);
        co_return;
    }
    PlacementDialogue placement;
    while (true) {
        while (placement.take(co_await ask(placement.prompt()))) {
        }
        // A placement left unfinished ends the command; this is also the way out of a multiple
        // insertion.
        if (!placement.isComplete()) {
            co_return;
        }
        QStringList values;
        const auto attrreq = d.variable(QStringLiteral("ATTREQ"));
        // A drawing without ATTREQ is treated as if it were 1. With another value no question is
        // asked and the list of values stays empty.
        if (!attrreq || groupInteger(*attrreq) == 1) {
            bool defaults = false;
            // Values are matched to definitions by position, so each definition must add one
            // entry, even when it is not asked. With three attributes, "A1" and then Esc give
            // "A1", "", "".
            for (const Entity* attdef : attributeDefinitions(d, block)) {
                const auto& a = attdef->data<AttributeData>();
                if (defaults) {
                    values << QString();
                    continue;
                }
                Prompt p =
                    Prompt::line(QStringLiteral("Podaj wartość atrybutu %1 <%2>:")
                                     .arg(a.prompt.isEmpty() ? a.tag : a.prompt, a.text.text));
                // The Cancel reply is tested below, so this prompt has to let it through as an
                // answer.
                p.seesCancel = true;
                const Reply v = co_await ask(p);
                defaults = v.is(Reply::Type::Cancel);
                values << (v.is(Reply::Type::Text) ? v.text : QString());
            }
        }
        insertBlockReference(d, block, placement.placement(), values);
        if (!placement.isMultiple()) {
            co_return;
        }
        // Each further placement starts from a fresh round and asks for its attribute values anew.
        placement.again();
    }
}

// -XREF: Attach and Overlay of a drawing file at a placement.
CommandRoutine xrefCommand(CommandContext& c)
{
    Drawing& d = c.drawing();
    const Keyword attach{QStringLiteral("Attach"), QStringLiteral("Dołącz")};
    const Keyword overlay{QStringLiteral("Overlay"), QStringLiteral("Nakładka")};
    const Reply option = co_await ask(Prompt::choice(
        QStringLiteral("Podaj opcję [?/Powiąż/Odłącz/Ścieżka/Przeładuj/Nakładka/Dołącz] <Dołącz>:"),
        keywords(Keyword{QStringLiteral("?"), QStringLiteral("?")},
                 Keyword{QStringLiteral("Bind"), QStringLiteral("Powiąż")},
                 Keyword{QStringLiteral("Detach"), QStringLiteral("Odłącz")},
                 Keyword{QStringLiteral("Path"), QStringLiteral("Ścieżka")},
                 Keyword{QStringLiteral("Reload"), QStringLiteral("pRzeładuj")}, overlay, attach)));
    if (option.isKeyword(QStringLiteral("Bind"))) {
        // The external reference becomes a block of the drawing; its references stay.
        const Reply names =
            co_await ask(Prompt::name(QStringLiteral("Podaj nazwy odnośników do powiązania:"), true));
        if (!names.is(Reply::Type::Text))
            co_return;
        for (const QString& name : names.text.split(u',', Qt::SkipEmptyParts)) {
            const Block* block = d.block(name.trimmed());
            // A name that is no external reference is reported and the remaining names are still
            // handled.
            if (!block || !block->isXref()) {
                c.message(QStringLiteral("Nie znaleziono odnośnika „%1”.").arg(name.trimmed()));
                continue;
            }
            d.modifyBlock(block->name, [](Block& b) {
                // Clears this one bit and leaves the others, so flags of 36 become 32. The path
                // goes with it, as the block no longer depends on a file.
                b.flags &= ~4;
                b.xrefPath.clear();
            });
        }
        co_return;
    }
    // Enter stands for Attach, the default shown in the prompt; the options not handled here end
    // the command.
    if (!option.is(Reply::Type::Enter) && !option.isKeyword(attach.global) &&
        !option.isKeyword(overlay.global)) {
        c.error(QStringLiteral("Ta opcja nie jest dostępna."));
        co_return;
    }
    const Reply n =
        co_await ask(Prompt::name(QStringLiteral("Podaj nazwę pliku odnośnika:"), true));
    if (!n.is(Reply::Type::Text)) {
        co_return;
    }
    const QString file = existingDrawingFile(n.text);
    if (file.isEmpty()) {
        c.error(QStringLiteral("Nie można znaleźć pliku „%1”.").arg(n.text));
        co_return;
    }
    // Only the last extension is cut off: "plan.v2.dxf" gives the block name "plan.v2".
    const QString name = QFileInfo(file).completeBaseName();
    // A file name may hold characters a block name may not, so this is checked before anything is
    // loaded.
    if (!isValidSymbolName(name)) {
        c.error(QStringLiteral("Nieprawidłowa nazwa bloku „%1”.").arg(name));
        co_return;
    }
    // The definition has to be in the drawing before a reference can name it, so loading comes
    // before the placement.
    const DxfResult loaded = loadDxfAsBlock(d, file, name, true);
    if (!loaded.ok) {
        c.error(loaded.message);
        co_return;
    }
    PlacementDialogue placement;
    while (placement.take(co_await ask(placement.prompt()))) {
    }
    if (placement.isComplete()) {
        insertBlockReference(d, name, placement.placement());
    }
}

} // namespace cadhost
