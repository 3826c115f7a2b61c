<?xml version="1.0" encoding="utf-8" ?>
<ogr:FeatureCollection xmlns:ogr="http://ogr.maptools.org/" xmlns:gml="http://www.opengis.net/gml">
  <gml:boundedBy><gml:Box><gml:coord><gml:X>1</gml:X><gml:Y>2</gml:Y></gml:coord><gml:coord><gml:X>3</gml:X><gml:Y>4</gml:Y></gml:coord></gml:Box></gml:boundedBy>
  <gml:featureMember>
    <ogr:dzialki fid="dzialki.0">
      <ogr:SHAPE><gml:Polygon srsName="EPSG:2180"><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates>300000,450000 300000,450100 300100,450100 300000,450000</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs><gml:innerBoundaryIs><gml:LinearRing><gml:coordinates>300020,450020,1 300040,450020,1 300040,450040,1 300020,450020,1</gml:coordinates></gml:LinearRing></gml:innerBoundaryIs></gml:Polygon></ogr:SHAPE>
      <ogr:nr>1/2</ogr:nr>
    </ogr:dzialki>
  </gml:featureMember>
</ogr:FeatureCollection>
