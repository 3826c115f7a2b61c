/*
 * Builds a small CAD in memory that is driven through automation names. An application leads to
 * one document, and the document to its layers, its model space of lines and a table of variables.
 * Constructors register the properties and methods as lambdas that work on the object's own
 * fields, so a caller's get, put or call by name ends in plain C++ state. Commands are not carried
 * out: SendCommand passes its text to the shared Transcript, where tests read it back.
 */
#pragma once

#include "platform/autoobject.h"
#include "platform/transcript.h"

#include <QHash>

#include <memory>
#include <vector>

// A few objects of a CAD's automation model, as small as the seam's tests need them.
namespace fakecad {

using namespace platform;

// Name has a getter only, so it stays as constructed. Color can also be written and takes whatever
// toInt() gives, with no range check here.
class Layer : public AutoObject
{
public:
    explicit Layer(const QString& name)
        : AutoObject(QStringLiteral("Layer"))
        , m_name(name)
    {
        // The lambdas hold this, so they are good only while the layer stays at its address.
        // Layers keeps shared pointers, so a growing vector moves the pointers and not the layers.
        addProperty(QStringLiteral("Name"), [this] { return AutoValue(m_name); });
        addProperty(
            QStringLiteral("Color"), [this] { return AutoValue(m_color); },
            [this](const AutoValue& v) { m_color = v.toInt(); });
    }

private:
    QString m_name;
    int m_color = 7;
};

class Layers : public AutoCollection
{
public:
    Layers()
        : AutoCollection(QStringLiteral("Layers"))
    {
        // Goes through the same add() that Document calls directly, so layers made by script and
        // by C++ end up in one list.
        addMethod(QStringLiteral("Add"),
                  [this](AutoArgs& a) { return AutoValue(add(argument(a, 0).toText())); });
    }
    int count() const override { return int(m_layers.size()); }
    // Appends without looking for the name: adding "0" twice gives two layers. The returned
    // pointer shares ownership with the collection.
    std::shared_ptr<Layer> add(const QString& name)
    {
        m_layers.push_back(std::make_shared<Layer>(name));
        return m_layers.back();
    }

protected:
    // Counts from 0 and indexes the vector directly, so index must lie between 0 and count() - 1.
    AutoValue itemAt(int index) const override { return AutoValue(m_layers[index]); }

private:
    std::vector<std::shared_ptr<Layer>> m_layers;
};

class Line : public AutoObject
{
public:
    Line(const Point3& start, const Point3& end)
        : AutoObject(QStringLiteral("Line"))
        , m_start(start)
        , m_end(end)
    {
        addProperty(QStringLiteral("StartPoint"), [this] { return point(m_start); });
        // Getter and setter both go through vertex(), which returns a reference. Putting
        // Coordinate(0) therefore changes m_start itself, and StartPoint reads the new value.
        addIndexedProperty(
            QStringLiteral("Coordinate"), [this](const AutoArgs& a) { return point(vertex(a)); },
            [this](const AutoArgs& a, const AutoValue& v) { vertex(a) = v.toPoint(); });
        // Fills the two points given by reference, as automation returns a bounding box.
        addMethod(QStringLiteral("GetBoundingBox"), [this](AutoArgs& a) {
            // Takes the smaller and larger x and y separately, since a line may run in any
            // direction: from (5,1) to (2,4) gives (2,1) and (5,4). Z is 0 in both points,
            // whatever the line's own z.
            setArgument(a, 0,
                        AutoValue::point(std::min(m_start[0], m_end[0]),
                                         std::min(m_start[1], m_end[1]), 0));
            setArgument(a, 1,
                        AutoValue::point(std::max(m_start[0], m_end[0]),
                                         std::max(m_start[1], m_end[1]), 0));
            return AutoValue();
        });
    }

private:
    static AutoValue point(const Point3& p) { return AutoValue::point(p[0], p[1], p[2]); }
    // Turns index 0 into the start and 1 into the end. Any other index throws before a reference
    // is handed out, so a bad put changes nothing.
    Point3& vertex(const AutoArgs& a)
    {
        const int i = argument(a, 0).toInt();
        if (i != 0 && i != 1)
            throw AutomationError(AutomationError::Kind::BadArgument, QStringLiteral("vertex"));
        return i == 0 ? m_start : m_end;
    }

    Point3 m_start;
    Point3 m_end;
};

class ModelSpace : public AutoCollection
{
public:
    ModelSpace()
        : AutoCollection(QStringLiteral("ModelSpace"))
    {
        // Takes the start and end points as arguments 0 and 1 and returns the new line, which the
        // collection goes on holding.
        addMethod(QStringLiteral("AddLine"), [this](AutoArgs& a) {
            m_lines.push_back(
                std::make_shared<Line>(argument(a, 0).toPoint(), argument(a, 1).toPoint()));
            return AutoValue(m_lines.back());
        });
    }
    int count() const override { return int(m_lines.size()); }

protected:
    AutoValue itemAt(int index) const override { return AutoValue(m_lines[index]); }

private:
    std::vector<std::shared_ptr<Line>> m_lines;
};

// Children are made by the member initializers below, before the constructor's body runs, so the
// body can already add a layer. They are held by shared pointers, and each get returns the same
// layers and model space.
class Document : public AutoObject
{
public:
    Document()
        : AutoObject(QStringLiteral("Document"))
    {
        addProperty(QStringLiteral("ModelSpace"), [this] { return AutoValue(m_modelSpace); });
        addProperty(QStringLiteral("Layers"), [this] { return AutoValue(m_layers); });
        addProperty(QStringLiteral("FullName"),
                    [] { return AutoValue(QStringLiteral("C:\\mapy\\arkusz.dwg")); });
        // Names are put in upper case here and in SetVariable, so "cmdecho" and "CMDECHO" are one
        // variable. An unknown name gives a null value, not an error.
        addMethod(QStringLiteral("GetVariable"), [this](AutoArgs& a) {
            return m_variables.value(argument(a, 0).toText().toUpper(), AutoValue::null());
        });
        addMethod(QStringLiteral("SetVariable"), [this](AutoArgs& a) {
            m_variables.insert(argument(a, 0).toText().toUpper(), argument(a, 1));
            return AutoValue();
        });
        // Records the text as it came, including any trailing \r, so tests can check the exact
        // keystrokes sent.
        addMethod(QStringLiteral("SendCommand"), [](AutoArgs& a) {
            Transcript::instance().recordCommand(argument(a, 0).toText());
            return AutoValue();
        });
        // A new document already has one layer, so Layers.Item(0) works without any Add.
        m_layers->add(QStringLiteral("0"));
        m_variables.insert(QStringLiteral("CMDACTIVE"), 0);
    }

    std::shared_ptr<ModelSpace> m_modelSpace = std::make_shared<ModelSpace>();
    std::shared_ptr<Layers> m_layers = std::make_shared<Layers>();
    QHash<QString, AutoValue> m_variables;
};

class Application : public AutoObject
{
public:
    Application()
        : AutoObject(QStringLiteral("Application"))
    {
        addProperty(QStringLiteral("ActiveDocument"), [this] { return AutoValue(m_document); });
        addProperty(QStringLiteral("Name"), [] { return AutoValue("FakeCAD"); });
    }

    std::shared_ptr<Document> m_document = std::make_shared<Document>();
};

} // namespace fakecad
