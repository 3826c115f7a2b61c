/*
 * Builds the AutoLISP source of OV_DUMP as one string, with the selection expression and the
 * quoted file name filled in; nothing is run here. In the generated code OV_DUMP walks the
 * selection set by index and hands each entity to OV_PUT, which writes two lines a pair: the group
 * code, then the value as OV_VAL formats it. OV_PUT also returns the entity's data list, from
 * which OV_DUMP tells whether VERTEX or ATTRIB entities follow.
 */
#include "model/ovdumplisp.h"

#include "cadbridge/commands/escaping.h"

QString OvDumpLisp(int mode, const QString& dumpFile, const QString& handle)
{
    QString selection;
    switch (mode) {
    case 1:
        selection = QStringLiteral("(ssget)");
        break;
    case 3:
    case 4:
        // handent gives nil for a handle the drawing does not have; ss is then nil, and OV_DUMP
        // leaves an empty file.
        selection = QStringLiteral("(if (setq e (handent %1)) (ssadd e))").arg(vkLispString(handle));
        break;
    default:
        // "X" searches the whole drawing without asking the user.
        selection = QStringLiteral("(ssget \"X\")");
    }
    // Helpers first: the value of a pair as one line, the pairs of an entity.
    return QStringLiteral(
               "(defun OV_PTS (l) (if (cdr l) (strcat (rtos (car l) 2 6) \" \" (OV_PTS (cdr l))) "
               "(rtos (car l) 2 6)))\n"
               "(defun OV_VAL (c v) (cond ((= c -3) (vl-princ-to-string v)) "
               "((and (listp v) v (numberp (car v))) (strcat \"(\" (OV_PTS v) \")\")) "
               "((eq (type v) 'REAL) (rtos v 2 8)) ((eq (type v) 'INT) (itoa v)) "
               "((eq (type v) 'STR) v) (T (vl-princ-to-string v))))\n"
               "(defun OV_PUT (e f / d) (setq d (entget e '(\"*\"))) "
               "(foreach p d (write-line (itoa (car p)) f) (write-line (OV_VAL (car p) (cdr p)) f)) d)\n"
               "(defun OV_DUMP (/ ss i e d f n)\n"
               " (setq ss %1)\n"
               " (setq f (open %2 \"w\"))\n"
               " (if (and ss f) (progn (setq i 0)\n"
               "  (while (< i (sslength ss))\n"
               "   (setq e (ssname ss i) d (OV_PUT e f))\n"
               "   (cond ((= (cdr (assoc 0 d)) \"POLYLINE\")\n"
               "          (setq n (entnext e))\n"
               "          (while (and n (= (cdr (assoc 0 (entget n))) \"VERTEX\")) (OV_PUT n f) (setq n (entnext n))))\n"
               "         ((and (= (cdr (assoc 0 d)) \"INSERT\") (= (cdr (assoc 66 d)) 1))\n"
               "          (setq n (entnext e))\n"
               "          (while (and n (= (cdr (assoc 0 (entget n))) \"ATTRIB\")) (OV_PUT n f) (setq n (entnext n)))))\n"
               "   (setq i (1+ i)))))\n"
               " (if f (close f))\n"
               " (princ))\n")
        .arg(selection, vkLispString(dumpFile));
}
