<?xml version="1.0" encoding="UTF-8"?>
<gml:FeatureCollection xmlns:gml="http://www.opengis.net/gml/3.2" xmlns:bt="urn:gugik:specyfikacje:gmlas:modelPodstawowy:1.0" xmlns:ges="urn:gugik:specyfikacje:gmlas:geodezyjnaEwidencjaSieciUzbrojeniaTerenu:1.0" gml:id="k1">
 <gml:description>Ukl.Mat.</gml:description>
 <gml:featureMember><ges:GES_PrzewodWodociagowy gml:id="dobry">
  <ges:nazwa>dobra linia</ges:nazwa>
  <ges:geometria><gml:LineString gml:id="g1"><gml:posList>7500000 5800000 7500010 5800010</gml:posList></gml:LineString></ges:geometria>
 </ges:GES_PrzewodWodociagowy></gml:featureMember>
 <gml:featureMember><ges:GES_PrzewodWodociagowy gml:id="lukOlbrzymi">
  <ges:geometria><gml:Curve gml:id="g2"><gml:segments><gml:Arc><gml:posList>1.7e308 1.7e308 -1.7e308 -1.7e308 1.7e308 -1.7e308</gml:posList></gml:Arc></gml:segments></gml:Curve></ges:geometria>
 </ges:GES_PrzewodWodociagowy></gml:featureMember>
 <gml:featureMember><ges:GES_PrzewodWodociagowy gml:id="lukPoObrotach">
  <ges:geometria><gml:Curve gml:id="g3"><gml:segments><gml:ArcByCenterPoint numArc="1"><gml:pos>7500020 5800020</gml:pos><gml:radius uom="m">5</gml:radius><gml:startAngle uom="rad">10</gml:startAngle><gml:endAngle uom="rad">0.5</gml:endAngle></gml:ArcByCenterPoint></gml:segments></gml:Curve></ges:geometria>
 </ges:GES_PrzewodWodociagowy></gml:featureMember>
 <gml:featureMember><ges:GES_PrzewodWodociagowy gml:id="nanWSrodku">
  <ges:geometria><gml:LineString gml:id="g4"><gml:posList>7500000 5800000 7500005 nan 7500010 5800010</gml:posList></gml:LineString></ges:geometria>
 </ges:GES_PrzewodWodociagowy></gml:featureMember>
 <gml:featureMember><ges:GES_PrzewodWodociagowy gml:id="nieparzysta">
  <ges:geometria><gml:LineString gml:id="g5"><gml:posList>7500000 5800000 7500010 5800010 7500020</gml:posList></gml:LineString></ges:geometria>
 </ges:GES_PrzewodWodociagowy></gml:featureMember>
 <gml:featureMember><ges:GES_PrzewodWodociagowy gml:id="nieskonczony">
  <ges:geometria><gml:LineString gml:id="g6"><gml:posList>inf 5800000 7500010 5800010</gml:posList></gml:LineString></ges:geometria>
 </ges:GES_PrzewodWodociagowy></gml:featureMember>
 <gml:featureMember><ges:GES_UrzadzenieTechniczne gml:id="obroconyNan">
  <ges:geometria gml:id="g7"><gml:description>rot:nan</gml:description><gml:pos>7500030 5800030</gml:pos></ges:geometria>
 </ges:GES_UrzadzenieTechniczne></gml:featureMember>
 <gml:featureMember><ges:GES_UrzadzenieTechniczne gml:id="opisany">
  <ges:idIIP><bt:BT_Identyfikator><bt:lokalnyId>u1</bt:lokalnyId><bt:przestrzenNazw>PL.X</bt:przestrzenNazw></bt:BT_Identyfikator></ges:idIIP>
  <ges:geometria><gml:Point gml:id="g8"><gml:pos>7500040 5800040</gml:pos></gml:Point></ges:geometria>
 </ges:GES_UrzadzenieTechniczne></gml:featureMember>
 <gml:featureMember><bt:KR_ObiektKarto gml:id="kr1">
  <bt:katObrotu>nan</bt:katObrotu>
  <bt:etykieta><bt:KR_Etykieta><bt:tekst>dobra</bt:tekst><bt:geometriaKarto><gml:Point gml:id="e1"><gml:description>prop:0.80</gml:description><gml:pos>7500041 5800041</gml:pos></gml:Point></bt:geometriaKarto><bt:katObrotu>1e308</bt:katObrotu><bt:justyfikacja>1</bt:justyfikacja></bt:KR_Etykieta></bt:etykieta>
  <bt:etykieta><bt:KR_Etykieta><bt:tekst>obrot nan</bt:tekst><bt:geometriaKarto><gml:Point gml:id="e2"><gml:pos>7500042 5800042</gml:pos></gml:Point></bt:geometriaKarto><bt:katObrotu>nan</bt:katObrotu></bt:KR_Etykieta></bt:etykieta>
  <bt:etykieta><bt:KR_Etykieta><bt:tekst>wysokosc nan</bt:tekst><bt:geometriaKarto><gml:Point gml:id="e3"><gml:description>wys:nan prop:0.80</gml:description><gml:pos>7500043 5800043</gml:pos></gml:Point></bt:geometriaKarto></bt:KR_Etykieta></bt:etykieta>
  <bt:etykieta><bt:KR_Etykieta><bt:tekst>polozenie nan</bt:tekst><bt:geometriaKarto><gml:Point gml:id="e4"><gml:description>prop:0.80 just:LB x:nan y:inf</gml:description><gml:pos>7500044 5800044</gml:pos></gml:Point></bt:geometriaKarto></bt:KR_Etykieta></bt:etykieta>
  <bt:etykieta><bt:KR_Etykieta><bt:tekst>proporcja</bt:tekst><bt:geometriaKarto><gml:Point gml:id="e5"><gml:description>wys:1e300 prop:1e300</gml:description><gml:pos>7500045 5800045</gml:pos></gml:Point></bt:geometriaKarto></bt:KR_Etykieta></bt:etykieta>
  <bt:obiektPrzedstawiany><bt:BT_ReferencjaDoObiektu><bt:lokalnyId>u1</bt:lokalnyId><bt:przestrzenNazw>PL.X</bt:przestrzenNazw></bt:BT_ReferencjaDoObiektu></bt:obiektPrzedstawiany>
 </bt:KR_ObiektKarto></gml:featureMember>
</gml:FeatureCollection>
