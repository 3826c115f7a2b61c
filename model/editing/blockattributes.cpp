/*
 * Composes an AutoLISP program as lists of lines, joins them into one text and sends it to the
 * CAD, where the work is done. In the program OV_SETUP opens the undo group and saves settings,
 * OV_EXPLODEATTR walks the chosen block references and makes the texts, and OV_RESTORE closes the
 * run, called at its normal end or by the error handler OV_ERR. The saved settings and the former
 * handler pass between these functions in the global variables OV_SAVED and OV_OLDERR.
 */
#include "model/editing/blockattributes.h"

#include "cadbridge/commands/escaping.h"
#include "cadbridge/commands/lisp.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"

#include <QStringList>

namespace {

// The auxiliary functions. A CAD that names itself by #GSTAR or #Toolkit is given the text's
// point through its entity list (group 72 the horizontal alignment, 10 and 11 the points).
QStringList helperFunctions()
{
    // OV_ASK gives T only for Tak: Enter makes getkword return nil, which counts as Nie. OV_GETPT
    // and OV_SETPT must choose the point by the same rule, since one reads the attribute's point
    // and the other writes it to the text. Group 72 = 0 (left) takes group 10, another value such
    // as 1 (centred) takes group 11; the other branch chooses by Alignment between InsertionPoint
    // and TextAlignmentPoint. OV_SETPT swaps the pair in the entity list, and entmod then stores
    // it.
    return {
        QStringLiteral("(vl-load-com)"),
        QStringLiteral("(defun OV_HASATTR (obj) (eq (vla-get-HasAttributes obj) :vlax-true))"),
        QStringLiteral("(defun OV_ASK (question / answer)"),
        QStringLiteral("  (initget \"Tak Nie\")"),
        QStringLiteral("  (setq answer (getkword (strcat \"\\n\" question %1)))")
            .arg(vkLispString(QStringLiteral(" [Tak/Nie] <Nie>: "))),
        QStringLiteral("  (= answer \"Tak\"))"),
        QStringLiteral("(defun OV_OBJ (en) (vlax-ename->vla-object en))"),
        QStringLiteral("(defun OV_POINTCODE (eg) (if (= (cdr (assoc 72 eg)) 0) 10 11))"),
        QStringLiteral("(defun OV_GETPT (obj / eg)"),
        QStringLiteral("  (if (or #GSTAR #Toolkit)"),
        QStringLiteral("    (progn (setq eg (entget (vlax-vla-object->ename obj)))"),
        QStringLiteral("      (cdr (assoc (OV_POINTCODE eg) eg)))"),
        QStringLiteral("    (if (= (vla-get-Alignment obj) 0)"),
        QStringLiteral("      (vlax-get obj 'InsertionPoint)"),
        QStringLiteral("      (vlax-get obj 'TextAlignmentPoint))))"),
        QStringLiteral("(defun OV_SETPT (obj pt / eg code)"),
        QStringLiteral("  (if (or #GSTAR #Toolkit)"),
        QStringLiteral("    (progn (setq eg (entget (vlax-vla-object->ename obj)) code (OV_POINTCODE eg))"),
        QStringLiteral("      (entmod (subst (cons code pt) (assoc code eg) eg))"),
        QStringLiteral("      (entupd (cdr (assoc -1 eg))))"),
        QStringLiteral("    (if (= (vla-get-Alignment obj) 0)"),
        QStringLiteral("      (vla-put-InsertionPoint obj (vlax-3d-point pt))"),
        QStringLiteral("      (vla-put-TextAlignmentPoint obj (vlax-3d-point pt)))))"),
    };
}

// Settings saved and given back, the error handler and the undo group around the run. The
// group opens before the handler is set, so that the handler always has a group to end.
QStringList settingFunctions()
{
    // OV_ERR stays silent about a cancel by comparing msg with the Polish or English cancel text,
    // then restores as a normal end does. OV_SAVED has to be filled before CELTYPE and CELWEIGHT
    // are set, or OV_RESTORE would write the run's own values back. In the last setq, which works
    // from left to right, *error* takes the former handler before OV_OLDERR is cleared. A variable
    // added to the quoted list is saved and restored without further change.
    return {
        QStringLiteral("(defun OV_ERR (msg)"),
        QStringLiteral("  (if (/= msg (if (= (vla-get-LocaleId (vlax-get-acad-object)) 1045) "
                       "%1 %2))")
            .arg(vkLispString(QStringLiteral("Funkcja anulowana")),
                 vkLispString(QStringLiteral("Function cancelled"))),
        QStringLiteral("    (princ (strcat %1 msg)))").arg(vkLispString(QStringLiteral("\nBłąd: "))),
        QStringLiteral("  (OV_RESTORE)"),
        QStringLiteral("  (princ))"),
        QStringLiteral("(defun OV_SETUP ()"),
        QStringLiteral("  (if (/= (getvar \"CMDECHO\") 0) (setvar \"CMDECHO\" 0))"),
        QStringLiteral("  (if (/= (getvar \"TILEMODE\") 1) (setvar \"TILEMODE\" 1))"),
        QStringLiteral("  (command \"_.UNDO\" \"_group\")"),
        QStringLiteral("  (setq OV_OLDERR *error* *error* OV_ERR)"),
        QStringLiteral("  (setq OV_SAVED (mapcar '(lambda (name) (cons name (getvar name)))"),
        QStringLiteral("    '(\"CLAYER\" \"OSMODE\" \"BLIPMODE\" \"ATTDIA\" \"REGENMODE\" \"SNAPBASE\" "
                       "\"SNAPANG\" \"CECOLOR\" \"CELTYPE\" \"FILEDIA\" \"CELWEIGHT\")))"),
        QStringLiteral("  (setvar \"CELTYPE\" \"BYLAYER\")"),
        QStringLiteral("  (setvar \"CELWEIGHT\" -1)"),
        QStringLiteral("  (setvar \"PLINETYPE\" 0))"),
        QStringLiteral("(defun OV_RESTORE ()"),
        QStringLiteral("  (foreach saved OV_SAVED (setvar (car saved) (cdr saved)))"),
        QStringLiteral("  (command \"_.UCS\" \"_world\")"),
        QStringLiteral("  (command \"_.UNDO\" \"_end\")"),
        QStringLiteral("  (setq *error* OV_OLDERR OV_OLDERR nil OV_SAVED nil))"),
    };
}

// The run: the choice, the block references, each attribute with a string made a text.
QStringList mainFunction()
{
    // The names after the slash are local and start as nil, so the question about invisible
    // attributes comes at most once in a run, and its answer holds for the rest. The properties
    // are copied before OV_SETPT, because it picks the point by the text's own alignment, and the
    // attribute is deleted last, as the steps before read from it. Attributes with an empty
    // string, and invisible ones after Nie, stay. For one reference with three visible attributes,
    // one of them empty, and another without attributes, the report gives 2 attributes in 1 block.
    return {
        QStringLiteral("(defun OV_EXPLODEATTR (/ option ss i obj text invisible asked count blocks "
                       "converted space)"),
        QStringLiteral("  (OV_SETUP)"),
        QStringLiteral("  (princ %1)").arg(vkLispString(QStringLiteral("\nPolecenie zamienia atrybuty bloku na teksty..."))),
        QStringLiteral("  (initget \"wSzystkie Wybrane\")"),
        QStringLiteral("  (setq option (getkword %1))")
            .arg(vkLispString(QStringLiteral("\nWybierz opcję - wSzystkie/[Wybrane]: "))),
        QStringLiteral("  (if (null option) (setq option \"Wybrane\"))"),
        QStringLiteral("  (if (= option \"Wybrane\")"),
        QStringLiteral("    (progn (princ %1) (setq ss (ssget '((0 . \"INSERT\")))))")
            .arg(vkLispString(QStringLiteral("\nWybierz bloki..."))),
        QStringLiteral("    (setq ss (ssget \"_X\" '((0 . \"INSERT\")))))"),
        QStringLiteral("  (setq space (vla-get-ModelSpace (vla-get-ActiveDocument (vlax-get-acad-object)))"),
        QStringLiteral("        count 0 blocks 0 i 0)"),
        QStringLiteral("  (if ss"),
        QStringLiteral("    (while (< i (sslength ss))"),
        QStringLiteral("      (setq obj (OV_OBJ (ssname ss i)) converted nil)"),
        QStringLiteral("      (if (OV_HASATTR obj)"),
        QStringLiteral("        (foreach att (vlax-invoke obj 'GetAttributes)"),
        QStringLiteral("          (if (and (not asked) (eq (vla-get-Invisible att) :vlax-true))"),
        QStringLiteral("            (setq asked T invisible (OV_ASK %1)))")
            .arg(vkLispString(QStringLiteral("Przetwarzać atrybuty niewidoczne?"))),
        QStringLiteral("          (if (and (or invisible (eq (vla-get-Invisible att) :vlax-false))"),
        QStringLiteral("                   (/= (vla-get-TextString att) \"\"))"),
        QStringLiteral("            (progn"),
        QStringLiteral("              (setq text (vla-AddText space (vla-get-TextString att)"),
        QStringLiteral("                           (vla-get-InsertionPoint att) (vla-get-Height att)))"),
        QStringLiteral("              (foreach property '(Alignment Backward Layer Linetype LinetypeScale "
                       "Lineweight ObliqueAngle Rotation ScaleFactor StyleName Thickness UpsideDown)"),
        QStringLiteral("                (vlax-put text property (vlax-get att property)))"),
        QStringLiteral("              (OV_SETPT text (OV_GETPT att))"),
        QStringLiteral("              (vla-Delete att)"),
        QStringLiteral("              (setq count (1+ count) converted T)))))"),
        QStringLiteral("      (if converted (setq blocks (1+ blocks)))"),
        QStringLiteral("      (setq i (1+ i))))"),
        QStringLiteral("  (princ (strcat %1 (itoa count) %2 (itoa blocks) %3))")
            .arg(vkLispString(QStringLiteral("\nPrzetworzonych ")),
                 vkLispString(QStringLiteral(" atrybutów na teksty, w ")),
                 vkLispString(QStringLiteral(" blokach."))),
        QStringLiteral("  (OV_RESTORE)"),
        QStringLiteral("  (princ))"),
        QStringLiteral("(OV_EXPLODEATTR)"),
    };
}

QString explodeAttributesLisp()
{
    // The order matters: mainFunction ends with the call that starts the run, so the definitions
    // must stand before it.
    return (helperFunctions() + settingFunctions() + mainFunction()).join(u'\n') + u'\n';
}

} // namespace

int ExplodeBlockAttributes()
{
    vkEnsureInitialized();
    if (vkCadKind != CadKind::Acad && vkCadKind != CadKind::Icad)
        return vkNotSupported;
    // The counts appear only in the CAD's own report; what comes back here is the result of
    // vkEvalLisp.
    return vkEvalLisp(explodeAttributesLisp());
}
