#pragma once

class ExchangeHost;

// Asks the person in which order a GML file holds its coordinates when nothing in the file
// tells: true for the northing first (anything but "Nie").
bool AskGeodeticOrder(ExchangeHost& frm);
