<?xml version="1.0" encoding="UTF-8"?>
<gml:FeatureCollection xmlns:gml="http://www.opengis.net/gml/3.2" xmlns:x="urn:x" gml:id="c">
 <gml:description>Ukl.Geod.</gml:description>
 <gml:featureMember><x:Linia gml:id="PL.X_a1_1"><x:nr>1</x:nr><x:geometria><gml:LineString gml:id="g1"><gml:posList srsDimension="3">
  5800000 +7500000 .5	5800010. 7500000,25 1e1
  5.8e6 7.5E+6 -0</gml:posList></gml:LineString></x:geometria></x:Linia></gml:featureMember>
 <gml:featureMember><x:Linia gml:id="PL.X_a2_1"><x:geometria><gml:LineString gml:id="g2"><gml:posList srsDimension="4">5800000 7500000 0 m 5800010 7500010 1e400 m</gml:posList></gml:LineString></x:geometria><x:obiekt xlink:href="urn:pzgik:id:PL.X:a1" xmlns:xlink="http://www.w3.org/1999/xlink"/><x:inny>urn:pzgik:id:PL.X:a1</x:inny></x:Linia></gml:featureMember>
 <gml:featureMember><x:Punkt gml:id="p1"><x:geometria><gml:Point gml:id="g3"><gml:pos>5800000 7500000 1e-400</gml:pos></gml:Point></x:geometria></x:Punkt></gml:featureMember>
</gml:FeatureCollection>
