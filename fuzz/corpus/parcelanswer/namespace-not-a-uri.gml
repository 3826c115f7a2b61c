<?xml version="1.0" encoding="utf-8" ?>
<G2_GO_WFS:FeatureCollection
     gml:id="aFeatureCollection"
     xmlns:xsi="http://w:ww.w3.org/2001/XMLSchema-instance"
     xsi:schemaLocation="http://ogr.maptools.org/ GML3.xsd"
     xmlns:G2_GO_WFS="http://ogr.maptools.org/"
     xmlns:gml="http://www.opengis.net/gml/3.2">
  <gml:boundedBy><gml:Envelope srsName="urn:ogc:def:crs:EPSG::2180"><gml:lowerCorner>500000 600000</gml:lowerCorner><gml:upperCorner>500050 600110</gml:upperCorner></gml:Envelope></gml:boundedBy>
                  ber>
  <G2_GO_WFS:featureMember>
    <G2_GO_WFS:Dzialki gml:id="Dzialki.1">
      <gml:boundedBy><gml:Envelope srsName="urn:ogc:def:crs:EPSG::2180"><gml:lowerCorner>500000 600050</gml:lowerCorner><gml:upperCorner>500050 600100</gml:upperCorner></gml:Envelope></gml:boundedBy>
      <G2_GO_WFS:SHAPE><gml:MultiSurface srsName="urn:ogc:def:crs:EPSG::2180" gml:id="Dzialki.geom.1"><gml:surfaceMember><gml:Polygon gml:id="Dzialki.geom.1.0"><gml:exterior><gml:LinearRing><gml:posList>500000 600050 500000 600100 500050 600100 500050 600050 *00000 600050</gml:posList></gml:LinearRing></gml:exterior></gml:Polygon></gml:surfaceMember></gml:MultiSurface></G2_GO_WFS:SHAPE>
      <G2_GO_WFS:IDENTYFIKATOR>146501_8.0002.AM-1.2</G2_GO_WFS:IDENTYFIKATOR>
      <G2_GO_WFS:NUMER>2</G2_GO_WFS:NUMER>
    </G2_GO_WFS:Dzialki>
  </G2_GO_WFS:featureMember>
</G2_GO_WFS:FeatureCollection>
