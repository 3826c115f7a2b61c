#pragma once

#include "cadhost/drawing/drawing.h"
#include "cadhost/dxf/dxffile.h"

#include <QObject>

#include <memory>
#include <vector>

namespace cadhost {

// The open drawings of the CAD, one of them active (Documents and ActiveDocument of the
// automation model, the open design files of the other personality).
class Documents : public QObject
{
    Q_OBJECT
public:
    explicit Documents(QObject* parent = nullptr);
    ~Documents() override;

    int count() const { return static_cast<int>(m_drawings.size()); }
    Drawing* at(int index) const { return m_drawings[static_cast<size_t>(index)].get(); }
    Drawing* active() const { return m_active; }
    void setActive(Drawing* drawing);

    // A new untitled drawing ("Rysunek1.dwg", "Rysunek2.dwg", ...), made active.
    Drawing* add();
    // Opens a DXF file and makes it active; a drawing of that file already open is only
    // made active. Null with the reason in result when the file cannot be read. The untitled
    // drawing the CAD started with goes when it is still unsaved and nothing was drawn or
    // defined in it (its system variables may have been set).
    Drawing* open(const QString& fileName, DxfResult* result = nullptr);
    Drawing* find(const QString& fileName) const;
    DxfResult save(Drawing* drawing); // to its own file; refused while it has none
    DxfResult saveAs(Drawing* drawing, const QString& fileName);
    // Closes without saving; another drawing becomes active (none when it was the last).
    bool close(Drawing* drawing);

signals:
    void activeChanged(cadhost::Drawing* drawing);
    void closing(cadhost::Drawing* drawing);

private:
    void takeProfileVariables(Drawing& drawing) const;

    std::vector<std::unique_ptr<Drawing>> m_drawings;
    Drawing* m_active = nullptr;
    Drawing* m_startDrawing = nullptr; // the first untitled drawing, while it is open
    int m_untitled = 0;
};

} // namespace cadhost
