/*
 * Opens, creates, saves and closes design files, and keeps the references attached to them. When
 * the active document changes, its signal reaches setActiveModel, which builds a fresh model
 * around the drawing, restores its references and resets the state that belonged to the previous
 * file. Files opened for a program and reference files are read outside the document list, so they
 * leave the active file alone. References travel in the design file as extended data of model
 * space, so storeReferences and restoreReferences must agree on the order of the items.
 */
#include "cadhost/ustn/ustnhost.h"

#include "cadhost/dxf/dxffile.h"
#include "cadhost/ustn/objectvalues.h"

#include <QFileInfo>

namespace cadhost::ustn {

namespace {

// The key under which references are found again in saved files: with another name, references
// already stored would no longer be restored.
const QString referencesApplication = QStringLiteral("USTNREF");

// The standard line styles 1..7 as dash patterns in master units; 0 is continuous.
const std::vector<std::vector<double>> standardPatterns = {
    {},
    {0.0, -0.5},
    {2.0, -1.0},
    {4.0, -1.0},
    {2.0, -0.5, 0.0, -0.5},
    {1.0, -0.5},
    {2.0, -0.5, 0.0, -0.5, 0.0, -0.5},
    {4.0, -0.5, 1.0, -0.5},
};

// Gives null when the file is missing or cannot be read. A missing file is not passed to openDxf,
// so the result's message stays empty and the "not found" text is used instead. The message
// pointer may be null.
std::unique_ptr<Drawing> readReference(const QString& fileName, QString* message)
{
    DxfResult result;
    std::unique_ptr<Drawing> drawing;
    if (QFileInfo(fileName).isFile()) {
        drawing = openDxf(fileName, &result);
    }
    if (!drawing && message) {
        *message = result.message.isEmpty()
                       ? QStringLiteral("Nie znaleziono pliku %1").arg(fileName)
                       : result.message;
    }
    return drawing;
}

} // namespace

Drawing& UstnHost::drawing() const
{
    Drawing* d = activeDrawing();
    if (!d) {
        // raiseFailed must not return, since the pointer is dereferenced right after.
        raiseFailed(QStringLiteral("Nie otwarto żadnego pliku projektu"));
    }
    return *d;
}

void UstnHost::prepareDesignFile(Drawing& drawing)
{
    // The index is both the style's name and its pattern, so the order of the table matters.
    // Records the file already has under these names are kept as they are. As in DXF linetypes, a
    // positive length is a dash, a negative one a gap and zero a dot: style 2 draws 2 units, skips
    // 1 and repeats every 3.
    for (size_t n = 0; n < standardPatterns.size(); ++n) {
        const QString name = QString::number(n);
        if (!drawing.linetypes().contains(name)) {
            Linetype linetype;
            linetype.name = name;
            linetype.description = QStringLiteral("Styl linii %1").arg(n);
            linetype.pattern = standardPatterns[n];
            drawing.addLinetype(linetype);
        }
    }
    if (!drawing.textStyles().contains(QStringLiteral("Standard"))) {
        drawing.addTextStyle(namedTextStyle(QStringLiteral("Standard")));
    }
}

Drawing& UstnHost::newDesignFile(const QString& fileName)
{
    // Saves the file open so far if it has a name and changes; an untitled drawing is dropped.
    closeDesignFile();
    Drawing* d = m_documents.add();
    d->setUntitledName(QStringLiteral("bez_nazwy.dgn"));
    prepareDesignFile(*d);
    d->addLayer(namedLayer(QStringLiteral("Default")));
    d->setVariable(QStringLiteral("CLAYER"), QStringLiteral("Default"));
    d->setVariable(QStringLiteral("CELTYPE"), QStringLiteral("0"));
    // These setters, like saveDesignFile below, are given no drawing, so they count on the new
    // document being the active one by now.
    setActiveColor(0);
    setActiveWeight(0);
    // The initial layer, styles and settings are not the person's edits: they can't be undone, and
    // they don't make closing the file save it.
    d->clearUndo();
    d->setModified(false);
    if (!fileName.isEmpty()) {
        d->setFullName(QFileInfo(fileName).absoluteFilePath());
        saveDesignFile();
    }
    updateWindowTitle();
    return *d;
}

bool UstnHost::openDesignFile(const QString& fileName, bool keepView, QString* message)
{
    Drawing* old = activeDrawing();
    // Copied before the new file is opened, because opening may close the old drawing.
    const std::optional<View> view = old ? std::optional(old->view()) : std::nullopt;
    const QString wanted = QFileInfo(fileName).absoluteFilePath();
    // Asking for the file already open succeeds without reading it again, so unsaved changes and
    // the view stay. This comes before the test on disk, so it holds even if the file has gone
    // from there.
    if (old && old->fullName() == wanted) {
        return true;
    }
    if (!QFileInfo(fileName).isFile()) {
        if (message) {
            *message = QStringLiteral("Nie znaleziono pliku projektu %1").arg(fileName);
        }
        showError(QStringLiteral("Nie znaleziono pliku projektu %1").arg(fileName));
        return false;
    }
    // The new file is read before the old one goes, so a file that cannot be read changes
    // nothing.
    DxfResult result;
    Drawing* d = m_documents.open(wanted, &result);
    if (!d) {
        if (message) {
            *message = result.message;
        }
        showError(result.message);
        return false;
    }
    // Opening may already have closed an untouched untitled drawing.
    bool oldOpen = false;
    // The old pointer may dangle here, so it is only compared with the open documents and not
    // dereferenced until it is found among them.
    for (int i = 0; i < m_documents.count(); ++i) {
        oldOpen = oldOpen || m_documents.at(i) == old;
    }
    if (old && old != d && oldOpen) {
        if (!old->fullName().isEmpty() && old->isModified()) {
            // saveDesignFile works on the active drawing, so the old one is saved through the
            // documents directly.
            m_documents.save(old);
        }
        m_documents.close(old);
    }
    prepareDesignFile(*d);
    if (keepView && view) {
        d->setView(*view);
    }
    // The standard records just added don't count as changes of the person.
    d->clearUndo();
    d->setModified(false);
    updateWindowTitle();
    return true;
}

bool UstnHost::saveDesignFile(QString* message)
{
    Drawing* d = activeDrawing();
    if (!d) {
        if (message) {
            *message = QStringLiteral("Nie otwarto żadnego pliku projektu");
        }
        return false;
    }
    const DxfResult result = m_documents.save(d);
    if (!result.ok) {
        if (message) {
            *message = result.message;
        }
        showError(result.message);
        return false;
    }
    d->setModified(false);
    return true;
}

void UstnHost::closeDesignFile()
{
    Drawing* d = activeDrawing();
    if (!d) {
        return;
    }
    if (!d->fullName().isEmpty() && d->isModified()) {
        saveDesignFile();
    }
    m_documents.close(d);
}

void UstnHost::setActiveModel(Drawing* drawing)
{
    // Models take their reference values from one running counter, the active model before its
    // attachments: with the counter at 5, the model gets 5 and its two references 6 and 7.
    // Reopening a file therefore gives new values, and those of the former model no longer find
    // it.
    m_active = drawing ? std::make_shared<DesignModel>(DesignModel::Role::Active, drawing,
                                                       m_nextRefValue++)
                       : nullptr;
    m_settings = ActiveSettings();
    m_selection.clear();
    m_cellModel.reset();
    if (m_active) {
        // Needs m_active set, as it reads the model's drawing and appends to its attachments.
        restoreReferences();
    }
    startDefaultCommand();
    updateWindowTitle();
    // Sent last, so that listeners find the settings, references and default command of the new
    // model in place.
    emit activeModelChanged();
}

std::shared_ptr<DesignModel> UstnHost::openForProgram(const QString& fileName, QString* message)
{
    std::unique_ptr<Drawing> drawing = readReference(fileName, message);
    if (!drawing) {
        return nullptr;
    }
    drawing->setFullName(QFileInfo(fileName).absoluteFilePath());
    auto model = std::make_shared<DesignModel>(DesignModel::Role::Program, std::move(drawing),
                                               m_nextRefValue++);
    model->attachedFileName = QFileInfo(fileName).absoluteFilePath();
    // The host's share keeps the model findable by its reference value until closeForProgram drops
    // it; a caller holding the pointer can still use the model after that.
    m_programModels.push_back(model);
    return model;
}

void UstnHost::closeForProgram(const DesignModel* model)
{
    std::erase_if(m_programModels, [model](const auto& m) { return m.get() == model; });
}

std::shared_ptr<DesignModel> UstnHost::attachReference(const QString& fileName,
                                                       const QString& logicalName, QString* message)
{
    if (!m_active) {
        if (message) {
            *message = QStringLiteral("Nie otwarto żadnego pliku projektu");
        }
        return nullptr;
    }
    std::unique_ptr<Drawing> drawing = readReference(fileName, message);
    // An unreadable file attaches nothing here, whereas restoreReferences keeps an empty
    // attachment for it.
    if (!drawing) {
        return nullptr;
    }
    auto model = std::make_shared<DesignModel>(DesignModel::Role::Attachment, std::move(drawing),
                                               m_nextRefValue++);
    model->attachedFileName = QFileInfo(fileName).absoluteFilePath();
    model->logicalName = logicalName;
    m_active->attachments.push_back(model);
    m_chosenReference = model; // the References dialog shows the new one chosen
    storeReferences();
    return model;
}

std::shared_ptr<DesignModel> UstnHost::modelOfRefValue(quint64 value) const
{
    if (m_active) {
        if (m_active->refValue() == value) {
            return m_active;
        }
        for (const auto& attachment : m_active->attachments) {
            if (attachment->refValue() == value) {
                return attachment;
            }
        }
    }
    for (const auto& model : m_programModels) {
        if (model->refValue() == value) {
            return model;
        }
    }
    return nullptr;
}

// The references are kept with the design file as extended data of its model: file name and
// logical name of each, in order, and where it was moved, scaled or clipped to (scale, offset,
// the number of clip vertices and the vertices). A reference whose file is missing stays
// attached, empty.
void UstnHost::storeReferences()
{
    // Needs an active model. An unmoved reference takes two items; one moved and clipped to four
    // vertices takes nine: two names, scale, offset, count and four points.
    GroupList items;
    for (const auto& attachment : m_active->attachments) {
        items.push_back({1000, attachment->attachedFileName});
        items.push_back({1000, attachment->logicalName});
        const ReferencePlacement& p = attachment->placement;
        // Nothing is written for an identity placement. The reader tells the cases apart by the
        // next code: 1040 opens a placement, 1000 the next reference.
        if (!p.isIdentity()) {
            items.push_back({1040, p.scale});
            items.push_back({1010, p.offset});
            items.push_back({1070, qint64(p.clip.size())});
            for (const Point3 vertex : p.clip) {
                items.push_back({1010, vertex});
            }
        }
    }
    Drawing& d = *m_active->drawing();
    // DXF expects an application named in extended data to be registered in the drawing.
    d.registerApplication(referencesApplication);
    d.modifyBlock(QStringLiteral("*Model_Space"), [&](Block& block) {
        // The whole list is replaced at each store, so the block holds one entry of this name;
        // entries of other applications stay.
        std::erase_if(block.xdata, [](const XData& x) {
            return x.application.compare(referencesApplication, Qt::CaseInsensitive) == 0;
        });
        block.xdata.push_back({referencesApplication, items});
    });
}

void UstnHost::restoreReferences()
{
    const Drawing& d = *m_active->drawing();
    for (const XData& x : d.modelSpace().xdata) {
        if (x.application.compare(referencesApplication, Qt::CaseInsensitive) != 0) {
            continue;
        }
        const GroupList& items = x.items;
        // Steps by what each reference used up, so i stands at a file name at the start of each
        // round. A lone last item without its partner is ignored.
        for (size_t i = 0; i + 1 < items.size();) {
            const QString fileName = groupText(items[i].value);
            auto model = std::make_shared<DesignModel>(
                DesignModel::Role::Attachment, readReference(fileName, nullptr), m_nextRefValue++);
            model->attachedFileName = fileName;
            model->logicalName = groupText(items[i + 1].value);
            i += 2;
            // Scale, offset and vertex count are read together, so all three must be there.
            if (i + 2 < items.size() && items[i].code == 1040) {
                ReferencePlacement& p = model->placement;
                p.scale = groupReal(items[i].value, 1.0);
                p.offset = groupPoint(items[i + 1].value);
                const qint64 vertices = groupInteger(items[i + 2].value);
                i += 3;
                // The count alone is not relied on: reading also stops at the end of the list or
                // at an item that is no point, so a count too high can't swallow the next
                // reference's names.
                for (qint64 v = 0; v < vertices && i < items.size() && items[i].code == 1010; ++v) {
                    p.clip.push_back(groupPoint(items[i++].value));
                }
                // Written as a negation so that a NaN scale, like zero or a negative one, becomes
                // 1.
                if (!(p.scale > 0)) {
                    p.scale = 1.0;
                }
            }
            m_active->attachments.push_back(model);
        }
    }
}

} // namespace cadhost::ustn
