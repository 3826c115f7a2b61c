<?xml version="1.0" encoding="UTF-8"?>
<gml:FeatureCollection gml:id="ID-1" xmlns:gml="http://www.opengis.net/gml/3.2" xmlns:xlink="http://www.w3.org/1999/xlink" xmlns:ges="urn:gugik:specyfikacje:gmlas:geodezyjnaEwidencjaSieciUzbrojeniaTerenu:1.0" xmlns:bt="urn:gugik:specyfikacje:gmlas:modelPodstawowy:1.0">
 <gml:description>Ukl.Geod. Obr.Tekst.90</gml:description>
 <gml:featureMember>
  <ges:GES_PrzewodWodociagowy gml:id="PL.X_abc_2020">
   <ges:idIIP><bt:BT_Identyfikator><bt:lokalnyId>abc</bt:lokalnyId><bt:przestrzenNazw>PL.X</bt:przestrzenNazw></bt:BT_Identyfikator></ges:idIIP>
   <ges:rodzajSieci>w</ges:rodzajSieci><ges:rodzajSieci>k</ges:rodzajSieci>
   <ges:obiekt xlink:href="urn:pzgik:id:PL.X:abc:2020" owns="false"/>
   <ges:geometria><gml:Curve gml:id="ID-2" srsName="urn:ogc:def:crs:EPSG::2180"><gml:segments>
    <gml:LineStringSegment><gml:posList>300000.0000 450000.0000 300010.0000 450010.0000</gml:posList></gml:LineStringSegment>
    <gml:ArcString numArc="1"><gml:posList>300010.0000 450010.0000 300015.0000 450005.0000 300010.0000 450020.0000</gml:posList></gml:ArcString>
    <gml:ArcByCenterPoint numArc="1"><gml:pos>300010 450020</gml:pos><gml:radius uom="m">5</gml:radius><gml:startAngle uom="rad">0.5</gml:startAngle><gml:endAngle uom="rad">1</gml:endAngle></gml:ArcByCenterPoint>
   </gml:segments></gml:Curve></ges:geometria>
  </ges:GES_PrzewodWodociagowy>
 </gml:featureMember>
 <gml:featureMember>
  <ges:GES_Budowla gml:id="PL.X_def_2020"><ges:geometria gml:id="ID-3"><gml:patches><gml:PolygonPatch><gml:exterior><gml:LinearRing><gml:posList>0 0 0 10 10 10 10 0 0 0</gml:posList></gml:LinearRing></gml:exterior><gml:interior><gml:Ring><gml:curveMember><gml:Curve gml:id="ID-4"><gml:segments><gml:CircleByCenterPoint numArc="1"><gml:pos>5 5</gml:pos><gml:radius uom="m">1</gml:radius></gml:CircleByCenterPoint></gml:segments></gml:Curve></gml:curveMember></gml:Ring></gml:interior></gml:PolygonPatch></gml:patches></ges:geometria></ges:GES_Budowla>
 </gml:featureMember>
 <gml:featureMember>
  <bt:KR_ObiektKarto gml:id="ID-5"><bt:mianownikSkali>500</bt:mianownikSkali><bt:kodKarto>SUW</bt:kodKarto><bt:geometriaKarto/>
   <bt:etykieta><bt:KR_Etykieta><bt:tekst>wA 110</bt:tekst><bt:geometriaKarto><gml:Point gml:id="ID-6"><gml:description>prop:0.80 just:LB x:450001 y:300001 ref:nazwa</gml:description><gml:pos>450001 300001</gml:pos></gml:Point></bt:geometriaKarto>
   <bt:odnosnik><gml:Curve gml:id="ID-7"><gml:segments><gml:LineStringSegment><gml:posList>1 1 2 2 3 2</gml:posList></gml:LineStringSegment></gml:segments></gml:Curve></bt:odnosnik><bt:katObrotu>100</bt:katObrotu><bt:justyfikacja>1</bt:justyfikacja></bt:KR_Etykieta></bt:etykieta>
   <bt:obiektPrzedstawiany><bt:BT_ReferencjaDoObiektu><bt:idIIP><bt:BT_Identyfikator><bt:lokalnyId>abc</bt:lokalnyId><bt:przestrzenNazw>PL.X</bt:przestrzenNazw></bt:BT_Identyfikator></bt:idIIP></bt:BT_ReferencjaDoObiektu></bt:obiektPrzedstawiany>
  </bt:KR_ObiektKarto>
 </gml:featureMember>
</gml:FeatureCollection>
