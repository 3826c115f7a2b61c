<?xml version="1.0" encoding="utf-8" ?>
<G2_GO_WFS:FeatureCollection
     xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"
     xsi:schemaLocation="http://ogr.maptools.org/ GML2.xsd"
     xmlns:G2_GO_WFS="http://ogr.maptools.org/"
     xmlns:gml="http://www.opengis.net/gml">
  <gml:boundedBy>
    <gml:Box>
      <gml:coord><gml:X>600000</gml:X><gml:Y>500000</gml:Y></gml:coord>
      <gml:coord><gml:X>600110</gml:X><gml:Y>500050</gml:Y></gml:coord>
    </gml:Box>
  </gml:boundedBy>
                                                                                                                                            
  <gml:featureMember>
    <G2_GO_WFS:Dzialki fid="Dzialki.0">
      <G2_GO_WFS:SHAPE><gml:MultiPolygon srsName="EPSG:2180"><gml:polygonMember><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates>600000,500000 600050,500000 600050,500050 600000,500050 600000,500000</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs><gml:innerBoundaryIs><gml:LinearRing><gml:coordinates>600005,500005 600015,500005 600015,500015 600005,500015 600005,500005</gml:coordinates></gml:LinearRing></gml:innerBoundaryIs></gml:Polygon></gml:polygonMember><gml:polygonMember><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates>600100,500000 600110,500000 600110,500010 600100,500000</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonMember></gml:MultiPolygon></G2_GO_WFS:SHAPE>
      <G2_GO_WFS:IDENTYFIKATOR>146501_8.0001.1</G2_GO_WFS:IDENTYFIKATOR>
      <G2_GO_WFS:NUMER>1</G2_GO_WFS:NUMER>
    </G2_GO_WFS:Dzialki>
  </gml:featureMember>
  <gml:featureMember>
    <G2_GO_WFS:Dzialki fid="Dzialki.1">
      <G2_GO_WFS:SHAPE><gml:MultiPolygon srsName="EPSG:2180"><gml:polygonMember><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing><gml:coordinates>600050,500000 600100,500000 600100,500050 600050,500050 600050,500000</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonMember></gml:MultiPolygon></G2_GO_WFS:SHAPE>
      <G2_GO_WFS:IDENTYFIKATOR>146501_8.0002.AM-1.2</G2_GO_WFS:IDENTYFIKATOR>
      <G2_GO_WFS:NUMER>2</G2_GO_WFS:NUMER>
    </G2_GO_WFS:Dzialki>
  </gml:featureMember>
</G2_GO_WFS:FeatureCollection>
