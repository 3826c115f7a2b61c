/*
 * Holds the attribute names whose values the extended-data text parser treats as element handles.
 * Each name becomes a "name=" marker there, so adding one changes how texts are split into items
 * and which handles get replaced on a transfer.
 */
#include "cadbridge/xdata/linkattributes.h"

const QString GmlLinkAttrNames = QStringLiteral(
    ";obiekt;obiekt2;obiekt3;korytarzPrzesylowy;wlazKomora;JRG2;EGiB;lokalizacjaUzytku;"
    "lokalizacjaKonturu;lokalizacjaObrebu;lokalizacjaDzialki1;lokalizacjaDzialki2;"
    "lokalizacjaArkusza;JRdlaBudynku;budynekZElementamiTrwaleZwiazanymi;"
    "budynekZWyodrebnionymBlokiemBudynku;dzialkaZabudowanaBudynkiem;JRdlaLokalu;"
    "budynekZWyodrebnionymLokalem;pomieszczeniePrzynalezne2;"
    "lokalizacjaPomieszczeniaPrzynaleznego;punktGranicyDzialki;punktGranicyObrebu;"
    "punktGranicyJednostkiEwidencyjnej;punktGranicyArkusza;");

const QString GmlOwnedLinkAttrNames =
    QStringLiteral(";rodzajPunkt;klasouzytekWGranicachDzialki;adresDzialki;adresBudynku;adresLokalu;");
