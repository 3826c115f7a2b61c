/*
 * Puts together, as a list of text lines, the BASIC macro that prints elements to file #1 as keys
 * and values; nothing is run here. UstnDumpMacroFunctions supplies the shared subs, from small
 * helpers up to DumpBlock, which brackets an element and its components. UstnDumpMacro sets these
 * subs before a Sub Main that opens the dump, finds elements according to the mode and passes them
 * to DumpBlock. UstnDumpLocateBody gives bare statements for another macro, which must contain the
 * same subs. The order of the list is the order of the macro, so a moved line changes the program.
 */
#include "model/ustndumpmacro.h"

#include "cadbridge/commands/escaping.h"
#include "cadbridge/readback/locatemacro.h"

namespace {

// The names of the element types the dump writes; the others have none.
const std::pair<int, const char*> typeNames[] = {
    {1, "CellLibraryHdr"},        {2, "CellHeader"},       {3, "Line"},
    {4, "LineString"},            {6, "Shape"},            {7, "TextNode"},
    {11, "Curve"},                {12, "ComplexString"},   {13, "Conic"},
    {14, "ComplexShape"},         {15, "Ellipse"},         {16, "Arc"},
    {17, "Text"},                 {18, "Surface"},         {19, "Solid"},
    {21, "BSplinePole"},          {22, "PointString"},     {23, "Cone"},
    {24, "BSplineSurface"},       {25, "BSplineBoundary"}, {26, "BSplineKnot"},
    {27, "BSplineCurve"},         {28, "BSplineWeight"},   {33, "Dimension"},
    {34, "SharedCellDefinition"}, {35, "SharedCell"},      {36, "MultiLine"},
    {37, "Tag"},                  {87, "RasterHeader"},    {88, "RasterComponent"},
    {95, "TableEntry"},           {96, "TableHeader"},     {97, "ViewGroup"},
    {98, "View"},                 {99, "LevelMask"},       {100, "Reference"},
    {101, "MatrixHeader"},        {102, "MatrixIntData"},  {103, "MatrixDoubleData"},
    {105, "MeshHeader"},          {108, "RefOverride"}};

// The path goes through vkBasicString to become a BASIC string expression, so it must not be
// quoted again here. The file number is fixed at 1 because the subs print to #1; a second file can
// be opened this way only after the first is closed. For Output starts the file empty, so an
// earlier dump under that name is lost.
QString open(const QString& file)
{
    return QStringLiteral("Open ") + vkBasicString(file) + QStringLiteral(" For Output As #1");
}

} // namespace

// The helpers come before the subs that call them: ElemTypeName and IsCellType serve DumpInfo,
// Atn2 serves DumpRotation, and DumpBlock at the end calls DumpInfo. The v7 flag changes just two
// values, LevelCode (printed as 0) and LevelName (printed as an empty string). Both keys are still
// written, so the sequence of keys is the same for V7 and V8.
QStringList UstnDumpMacroFunctions(bool v7)
{
    // The Select Case opened here is closed after the loop over the table; the lines between must
    // stay complete Case branches.
    QStringList lines{QStringLiteral("Function ElemTypeName(t As Integer) As String"),
                      QStringLiteral("Select Case t")};
    // The entry {17, "Text"} becomes the two lines Case 17 and ElemTypeName = "Text". The name is
    // put between the quotes as it is, so a name in the table must not contain a double quote. A
    // type listed twice would give two Case branches for one number.
    for (const auto& [type, name] : typeNames)
        lines << QStringLiteral("Case %1").arg(type)
              << QStringLiteral("ElemTypeName = \"%1\"").arg(QLatin1String(name));
    // A type that is not in the table, such as 5, gets an empty name, so the TypeName key is still
    // followed by a value line.
    lines << QStringLiteral("Case Else") << QStringLiteral("ElemTypeName = \"\"")
          << QStringLiteral("End Select") << QStringLiteral("End Function");
    // Types 1, 2, 34 and 35 are the cell types of the table above. DumpInfo asks this before it
    // prints CellName and the rotation, so a cell type added to the table has to be added here as
    // well to get those keys.
    lines << QStringLiteral("Function IsCellType(t As Integer) As Integer")
          << QStringLiteral("IsCellType = (t = 1) Or (t = 2) Or (t = 34) Or (t = 35)")
          << QStringLiteral("End Function");
    // DumpRotation calls Atn2 for its angle, so the macro needs this function as soon as it
    // contains that sub.
    lines << vkAtn2FunctionLines();
    // A point takes four lines: the key, then x, y and z on lines of their own. DumpInfo uses it
    // for Origin, StartPoint, EndPoint, Vertex and Centroid, so a change of layout here reaches
    // all five keys, and whatever reads them.
    lines << QStringLiteral("Sub DumpPoint(key As String, p As MbePoint)")
          << QStringLiteral("Print #1, key") << QStringLiteral("Print #1, p.x")
          << QStringLiteral("Print #1, p.y") << QStringLiteral("Print #1, p.z")
          << QStringLiteral("End Sub");
    // Prints nothing when the element has no rotation to give, so both keys are present or both
    // are missing. RotationMatrix is followed by nine values, row by row: (1,1), (1,2), (1,3),
    // (2,1) and so on. Rotation is then a single angle, taken from the first two entries of the
    // first row. DumpInfo calls this for cells, texts, ellipses and arcs.
    lines << QStringLiteral("Sub DumpRotation(elem As MbeElement)")
          << QStringLiteral("Dim rotation(1 to 3, 1 to 3) As Double")
          << QStringLiteral("Dim row As Integer") << QStringLiteral("Dim column As Integer")
          << QStringLiteral("If elem.getRotation(rotation) = MBE_Success Then")
          << QStringLiteral("Print #1, \"RotationMatrix\"") << QStringLiteral("For row = 1 To 3")
          << QStringLiteral("For column = 1 To 3") << QStringLiteral("Print #1, rotation(row, column)")
          << QStringLiteral("Next column") << QStringLiteral("Next row")
          << QStringLiteral("Print #1, \"Rotation\"")
          << QStringLiteral("Print #1, Atn2(rotation(1, 1), rotation(1, 2))")
          << QStringLiteral("End If") << QStringLiteral("End Sub");
    // A key the element cannot give is skipped; the element goes on with the next.
    lines << QStringLiteral("Sub DumpInfo(elem As MbeElement)")
          << QStringLiteral("Dim t As Integer") << QStringLiteral("Dim i As Integer")
          << QStringLiteral("Dim p As MbePoint") << QStringLiteral("Dim q As MbePoint")
          << QStringLiteral("Dim range As MbeRange") << QStringLiteral("Dim points() As MbePoint")
          << QStringLiteral("Dim s As String") << QStringLiteral("On Error Resume Next")
          << QStringLiteral("t = elem.type")
          << QStringLiteral("Print #1, \"Type\"") << QStringLiteral("Print #1, t")
          << QStringLiteral("Print #1, \"TypeName\"") << QStringLiteral("Print #1, ElemTypeName(t)")
          << QStringLiteral("Print #1, \"Props\"") << QStringLiteral("Print #1, elem.properties")
          << QStringLiteral("Print #1, \"FilePos\"") << QStringLiteral("Print #1, elem.filePos")
          << QStringLiteral("Print #1, \"Size\"") << QStringLiteral("Print #1, elem.fileSize")
          << QStringLiteral("Print #1, \"Class\"") << QStringLiteral("Print #1, elem.class")
          << QStringLiteral("Print #1, \"GGroup\"") << QStringLiteral("Print #1, elem.graphicGroup")
          << QStringLiteral("Print #1, \"Level\"") << QStringLiteral("Print #1, elem.level")
          << QStringLiteral("Print #1, \"LevelCode\"")
          << (v7 ? QStringLiteral("Print #1, 0") : QStringLiteral("Print #1, elem.levelCode"))
          << QStringLiteral("Print #1, \"LevelName\"")
          << (v7 ? QStringLiteral("Print #1, \"\"") : QStringLiteral("Print #1, elem.levelName"))
          << QStringLiteral("Print #1, \"Color\"") << QStringLiteral("Print #1, elem.color")
          << QStringLiteral("Print #1, \"Wt\"") << QStringLiteral("Print #1, elem.weight")
          << QStringLiteral("Print #1, \"Style\"") << QStringLiteral("Print #1, CStr(elem.style)")
          << QStringLiteral("Print #1, \"Cplx\"")
          << QStringLiteral("If elem.isComplex Then") << QStringLiteral("Print #1, 1")
          << QStringLiteral("Else") << QStringLiteral("Print #1, 0") << QStringLiteral("End If")
          << QStringLiteral("If IsCellType(t) Then") << QStringLiteral("Print #1, \"CellName\"")
          << QStringLiteral("Print #1, elem.cellName") << QStringLiteral("DumpRotation elem")
          << QStringLiteral("End If")
          << QStringLiteral("If elem.getRange(range) = MBE_Success Then")
          << QStringLiteral("Print #1, \"RangeLow\"") << QStringLiteral("Print #1, range.xLow")
          << QStringLiteral("Print #1, range.yLow") << QStringLiteral("Print #1, range.zLow")
          << QStringLiteral("Print #1, \"RangeHigh\"") << QStringLiteral("Print #1, range.xHigh")
          << QStringLiteral("Print #1, range.yHigh") << QStringLiteral("Print #1, range.zHigh")
          << QStringLiteral("End If")
          << QStringLiteral("If elem.getOrigin(p) = MBE_Success Then")
          << QStringLiteral("DumpPoint \"Origin\", p") << QStringLiteral("End If")
          << QStringLiteral("If elem.getEndPoints(p, q) = MBE_Success Then")
          << QStringLiteral("DumpPoint \"StartPoint\", p") << QStringLiteral("DumpPoint \"EndPoint\", q")
          << QStringLiteral("End If")
          << QStringLiteral("If elem.getPoints(points) = MBE_Success Then")
          << QStringLiteral("Print #1, \"PtCount\"")
          << QStringLiteral("Print #1, UBound(points) - LBound(points) + 1")
          << QStringLiteral("For i = LBound(points) To UBound(points)")
          << QStringLiteral("DumpPoint \"Vertex\", points(i)") << QStringLiteral("Next i")
          << QStringLiteral("End If")
          << QStringLiteral("If t = 17 Then")
          << QStringLiteral("Print #1, \"ChWidth\"") << QStringLiteral("Print #1, elem.charWidth")
          << QStringLiteral("Print #1, \"ChHeight\"") << QStringLiteral("Print #1, elem.charHeight")
          << QStringLiteral("Print #1, \"Font\"") << QStringLiteral("Print #1, elem.font")
          << QStringLiteral("Print #1, \"Justification\"")
          << QStringLiteral("Print #1, elem.justification")
          << QStringLiteral("If elem.getString(s) = MBE_Success Then")
          << QStringLiteral("Print #1, \"String\"") << QStringLiteral("Print #1, s")
          << QStringLiteral("End If") << QStringLiteral("DumpRotation elem") << QStringLiteral("End If")
          << QStringLiteral("If t = 15 Or t = 16 Then")
          << QStringLiteral("Print #1, \"PrimaryAxis\"") << QStringLiteral("Print #1, elem.primaryAxis")
          << QStringLiteral("Print #1, \"SecondaryAxis\"")
          << QStringLiteral("Print #1, elem.secondaryAxis") << QStringLiteral("If t = 16 Then")
          << QStringLiteral("Print #1, \"StartAngle\"") << QStringLiteral("Print #1, elem.startAngle")
          << QStringLiteral("Print #1, \"SweepAngle\"") << QStringLiteral("Print #1, elem.sweepAngle")
          << QStringLiteral("End If") << QStringLiteral("DumpRotation elem") << QStringLiteral("End If")
          << QStringLiteral("If elem.getCentroid(p) = MBE_Success Then")
          << QStringLiteral("DumpPoint \"Centroid\", p") << QStringLiteral("End If")
          << QStringLiteral("End Sub");
    // The element, then its components one level deeper.
    lines << QStringLiteral("Sub DumpBlock(elem As MbeElement)")
          << QStringLiteral("Print #1, \"StartElement\"") << QStringLiteral("Print #1, \"0\"")
          << QStringLiteral("DumpInfo elem") << QStringLiteral("If elem.isHeader Then")
          << QStringLiteral("Do While elem.nextComponent = MBE_Success")
          << QStringLiteral("Print #1, \"StartElement\"") << QStringLiteral("Print #1, \"1\"")
          << QStringLiteral("DumpInfo elem") << QStringLiteral("Print #1, \"EndElement\"")
          << QStringLiteral("Print #1, \"1\"") << QStringLiteral("Loop") << QStringLiteral("End If")
          << QStringLiteral("Print #1, \"EndElement\"") << QStringLiteral("Print #1, \"0\"")
          << QStringLiteral("End Sub");
    // There is no Sub Main in this list. The caller has to add the code that opens #1, sets an
    // element and calls DumpBlock.
    return lines;
}

// Mode 0 uses fileNumber and mode 4 uses filePos; mode 1 needs neither. A mode without a branch
// below still gives a complete macro, which opens the dump and closes it again with nothing in it.
QStringList UstnDumpMacro(int mode, const QString& dumpFile, int fileNumber, qint64 filePos, bool v7)
{
    QStringList lines = UstnDumpMacroFunctions(v7);
    // The dump is opened before any element is looked for, so a run that finds none leaves an
    // empty file and not the dump of an earlier run.
    lines << QStringLiteral("Sub Main") << QStringLiteral("Dim elem As New MbeElement")
          << QStringLiteral("Dim filePos As Long") << QStringLiteral("Dim size As Long") << open(dumpFile);
    if (mode == 0) {
        const QString file = QString::number(fileNumber);
        // Walks the file by position: an element at 1000 with size 60 makes the next read start at
        // 1060, and a negative result ends the loop. The size is fetched before DumpBlock because
        // DumpBlock moves elem on through the components of a header, after which elem.fileSize
        // need not be the header's. Both reads must name the same file number.
        lines << QStringLiteral("filePos = elem.fromFile(0, %1)").arg(file)
              << QStringLiteral("Do While filePos >= 0") << QStringLiteral("size = elem.fileSize")
              << QStringLiteral("DumpBlock elem")
              << QStringLiteral("filePos = elem.fromFile(filePos + size, %1)").arg(file)
              << QStringLiteral("Loop");
    } else if (mode == 1) {
        // The selection set is tried first and the fence only when that fails. If both fail,
        // haveSet turns FALSE and the loop is skipped, leaving just the prompt for the user. A
        // member whose element cannot be read is passed over, and getNext still runs, so the loop
        // goes on. The + joins command and message into one line of the macro; with << they would
        // become two lines.
        lines << QStringLiteral("Dim elemSet As New MbeElementSet")
              << QStringLiteral("Dim setMember As MbeSetMember")
              << QStringLiteral("Dim haveSet As Integer") << QStringLiteral("haveSet = TRUE")
              << QStringLiteral("If elemSet.fromSelectionSet(1) = MBE_Success Then")
              << QStringLiteral("MbeWriteStatus ") + vkBasicString(QStringLiteral("Czytanie zaznaczonych elementów..."))
              << QStringLiteral("ElseIf elemSet.fromFence() = MBE_Success Then")
              << QStringLiteral("MbeWriteStatus ") + vkBasicString(QStringLiteral("Czytanie zawartości ogrodzenia..."))
              << QStringLiteral("Else") << QStringLiteral("haveSet = FALSE")
              << QStringLiteral("MbeWritePrompt ")
                     + vkBasicString(QStringLiteral("Nie zaznaczono żadnych elementów i nie zdefiniowano ogrodzenia"))
              << QStringLiteral("End If") << QStringLiteral("If haveSet Then")
              << QStringLiteral("status = elemSet.getFirst(setMember)")
              << QStringLiteral("Do While status = MBE_Success")
              << QStringLiteral("If elem.fromFile(setMember.filePos, setMember.fileNum) >= 0 Then")
              << QStringLiteral("DumpBlock elem") << QStringLiteral("End If")
              << QStringLiteral("status = elemSet.getNext(setMember)") << QStringLiteral("Loop")
              << QStringLiteral("End If");
    } else if (mode == 4) {
        // A single read by position, here without a file number, unlike mode 0. A negative result
        // means no element, and the dump stays empty.
        lines << QStringLiteral("If elem.fromFile(%1) >= 0 Then").arg(filePos)
              << QStringLiteral("DumpBlock elem") << QStringLiteral("End If");
    }
    // Shared by all modes: the branches above must leave #1 open and Sub Main unfinished.
    lines << QStringLiteral("Close #1") << QStringLiteral("End Sub");
    return lines;
}

// These statements stand inside a sub of the surrounding macro, which has to provide the variables
// point and elem and contain the subs of UstnDumpMacroFunctions, since DumpBlock is called here.
QStringList UstnDumpLocateBody(const QString& dumpFile, const QString& pointFile)
{
    // Both files use #1 in turn, so the first Close must come before the second Open. The point
    // file is therefore complete before the dump is begun.
    return {open(pointFile),
            QStringLiteral("Print #1, point.x"),
            QStringLiteral("Print #1, point.y"),
            QStringLiteral("Print #1, point.z"),
            QStringLiteral("Close #1"),
            open(dumpFile),
            QStringLiteral("DumpBlock elem"),
            QStringLiteral("Close #1"),
            QStringLiteral("elem.display MBE_NormalDraw")};
}
