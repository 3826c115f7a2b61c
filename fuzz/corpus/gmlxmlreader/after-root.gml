<?xml version="1.0" encoding="UTF-8"?>
<gml:FeatureCollection gml:id="ID-1" xmlns:gml="http://www.opengis.net/gml/3.2" xmlns:xlink="http://www.w3.org/1999/xlink" xmlns:ges="urn:gugik:specyfikacje:gmlas:geodezyjnaEwidencjaSieciUzbrojeniaTerenu:1.0" xmlns:bt="urn:gugik:specyfikacje:gmlas:modelPodstawowy:1.0">
 <gml:description>Ukl.Geod. Obr.Tekst.90</gml:description>
 <gml:featureMember>
  <ges:GES_PrzewodWodociagowy gml:id="PL.X_schody_2020">
   <ges:geometria><gml:LineString gml:id="ID-2" srsName="urn:ogc:def:crs:EPSG::2180"><gml:posList>300000.0 450000.0 300000.0 450006.0 300003.0 450006.0 300003.0 450000.0 300000.0 450000.0</gml:posList></gml:LineString></ges:geometria>
  </ges:GES_PrzewodWodociagowy>
 </gml:featureMember>
</gml:FeatureCollection>
<uwaga/>tekst