<?xml version="1.0" encoding="UTF-8"?>
<!-- What the four report sheets share: the page frame, the project section, tables of a class's
     properties (captions by string id from the appended string table, lookup values by name and
     unit texts from the appended definitions), the input sections of a strategy, its result
     summaries and pictures, and the comparison tables. Every value of the document is written
     as text; nothing is written unescaped. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">

  <xsl:variable name="strings" select="/Project/sStringTable/ArrayElement"/>
  <xsl:variable name="units" select="/Project/clsDefinitions/Units/*"/>
  <xsl:variable name="lists" select="/Project/clsDefinitions/Definition"/>
  <xsl:variable name="strategies" select="/Project/colStrategies/clsStrategy"/>

  <!-- Properties that hold the views' own state or keys shown elsewhere: not report rows. -->
  <xsl:variable name="hidden"
      select="'|iView|sActiveStrategyEA|sActiveStrategyLT|sClosestWSKey|iSelectedVariable|iCRCPTimePeriod|iPlotType|iLTPlotType|iLTPlotType2|iAnalysis|'"/>

  <!-- The page: head with styles.css, the header with the logo, then the sheet's body. -->
  <xsl:template name="page-head">
    <xsl:param name="title"/>
    <head>
      <meta http-equiv="Content-Type" content="text/html; charset=UTF-8"/>
      <title><xsl:value-of select="$title"/></title>
      <link rel="stylesheet" type="text/css" href="styles.css"/>
    </head>
  </xsl:template>

  <xsl:template name="page-header">
    <xsl:param name="title"/>
    <div class="header">
      <img src="header-logo.gif" alt="" width="96" height="48"/>
      <span class="title"><xsl:value-of select="$title"/></span>
      <span class="subtitle">
        <xsl:text>Project: </xsl:text>
        <xsl:value-of select="/Project/Class[@sName='clsProjectInfo']/Property[@sName='sProjectName']/vValue"/>
      </span>
    </div>
  </xsl:template>

  <!-- Text of a string id. -->
  <xsl:template name="string">
    <xsl:param name="id"/>
    <xsl:value-of select="$strings[position() = number($id) + 1]"/>
  </xsl:template>

  <!-- Name of the entry of lookup list $list whose data value is $value. -->
  <xsl:template name="lookup">
    <xsl:param name="list"/>
    <xsl:param name="value"/>
    <xsl:value-of select="$lists[number(@iID) = number($list)]/*[number(@iData) = number($value)]"/>
  </xsl:template>

  <xsl:template name="none">
    <span class="none">&#8211;</span>
  </xsl:template>

  <xsl:template name="strategy-type-name">
    <xsl:param name="type"/>
    <xsl:choose>
      <xsl:when test="number($type) = 1">Early-age CRCP</xsl:when>
      <xsl:when test="number($type) = 2">Bonded overlay on CRCP</xsl:when>
      <xsl:when test="number($type) = 3">Early-age JPCP</xsl:when>
      <xsl:when test="number($type) = 4">Bonded overlay on JPCP</xsl:when>
      <xsl:when test="number($type) = 5">Long-term JPCP</xsl:when>
      <xsl:otherwise><xsl:call-template name="none"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="status-name">
    <xsl:param name="status"/>
    <xsl:choose>
      <xsl:when test="number($status) = 1">New</xsl:when>
      <xsl:when test="number($status) = 2">Modified</xsl:when>
      <xsl:when test="number($status) = 3">Validated</xsl:when>
      <xsl:when test="number($status) = 4">Analyzed</xsl:when>
      <xsl:when test="number($status) = 5">Invalid</xsl:when>
      <xsl:otherwise><xsl:call-template name="none"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The title of the strategy under $key: from the strategies of the report, else from the
       comparison tables of the comparison $comparison (position of the key in its selection). -->
  <xsl:template name="strategy-title">
    <xsl:param name="key"/>
    <xsl:param name="comparison" select="/.."/>
    <xsl:variable name="own" select="$strategies[@Key = $key]/Property[@sName='sTitle']/vValue"/>
    <xsl:variable name="selected" select="$comparison/Property[@sName='sSelectedStrategies']/ArrayElement[. = $key]"/>
    <xsl:variable name="n" select="count($selected[1]/preceding-sibling::ArrayElement) + 1"/>
    <xsl:choose>
      <xsl:when test="string($key) = ''"><xsl:call-template name="none"/></xsl:when>
      <xsl:when test="$own"><xsl:value-of select="$own"/></xsl:when>
      <xsl:when test="$selected and $comparison/Differences/Difference">
        <xsl:value-of select="$comparison/Differences/Difference[1]/Property[@sName='sNames']/ArrayElement[position() = $n]"/>
      </xsl:when>
      <xsl:when test="$selected and $comparison/Class/ComparisonData/Property[number(@iID) = $n]">
        <xsl:value-of select="$comparison/Class/ComparisonData/Property[number(@iID) = $n]/*[1]"/>
      </xsl:when>
      <xsl:otherwise>(a strategy not shown in this report)</xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- One table row per shown property of $rows: caption, value, unit. -->
  <xsl:template name="properties">
    <xsl:param name="rows"/>
    <xsl:param name="comparison" select="/.."/>
    <xsl:variable name="shown" select="$rows[not(contains($hidden, concat('|', @sName, '|')))]"/>
    <xsl:if test="$shown">
      <table>
        <tr><th>Input</th><th>Value</th><th>Unit</th></tr>
        <xsl:for-each select="$shown">
          <tr>
            <td class="caption"><xsl:call-template name="caption"/></td>
            <xsl:choose>
              <xsl:when test="string(bIsArray) != '' and count(ArrayElement) &gt; 12">
                <td class="series"><xsl:call-template name="value"><xsl:with-param name="comparison" select="$comparison"/></xsl:call-template></td>
              </xsl:when>
              <xsl:otherwise>
                <td><xsl:call-template name="value"><xsl:with-param name="comparison" select="$comparison"/></xsl:call-template></td>
              </xsl:otherwise>
            </xsl:choose>
            <td class="unit"><xsl:call-template name="unit"/></td>
          </tr>
        </xsl:for-each>
      </table>
    </xsl:if>
  </xsl:template>

  <!-- The caption of the current Property. -->
  <xsl:template name="caption">
    <xsl:variable name="text" select="$strings[position() = number(current()/iStringID) + 1]"/>
    <xsl:choose>
      <xsl:when test="string($text) != ''"><xsl:value-of select="$text"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="@sName"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The unit text of the current Property (none for the unit systems 70 and 71). -->
  <xsl:template name="unit">
    <xsl:variable name="u" select="number(iUnit)"/>
    <xsl:if test="bHasUnits = 'True' and $u &gt; 0 and $u != 70 and $u != 71">
      <xsl:value-of select="$units[position() = $u]"/>
    </xsl:if>
  </xsl:template>

  <xsl:template name="boolean">
    <xsl:param name="text"/>
    <xsl:choose>
      <xsl:when test="$text = 'True' or $text = 'true' or (string(number($text)) != 'NaN' and number($text) != 0)">Yes</xsl:when>
      <xsl:otherwise>No</xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The value of the current Property as the user reads it. -->
  <xsl:template name="value">
    <xsl:param name="comparison" select="/.."/>
    <xsl:variable name="name" select="@sName"/>
    <xsl:variable name="list" select="number(iLookupID)"/>
    <xsl:variable name="v" select="string(vValue)"/>
    <xsl:choose>
      <xsl:when test="$name = 'sEAStrategyKeyBase' or $name = 'sEAStrategyKeyComparison' or $name = 'sBaseStrategyKey'">
        <xsl:call-template name="strategy-title">
          <xsl:with-param name="key" select="$v"/>
          <xsl:with-param name="comparison" select="$comparison"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:when test="$name = 'sSelectedStrategies'">
        <xsl:if test="not(ArrayElement[string(.) != ''])"><xsl:call-template name="none"/></xsl:if>
        <xsl:for-each select="ArrayElement[string(.) != '']">
          <xsl:call-template name="strategy-title">
            <xsl:with-param name="key" select="string(.)"/>
            <xsl:with-param name="comparison" select="$comparison"/>
          </xsl:call-template>
          <xsl:if test="position() != last()"><br/></xsl:if>
        </xsl:for-each>
      </xsl:when>
      <xsl:when test="$name = 'iStatus'">
        <xsl:call-template name="status-name"><xsl:with-param name="status" select="$v"/></xsl:call-template>
      </xsl:when>
      <xsl:when test="$name = 'iStrategyType'">
        <xsl:call-template name="strategy-type-name"><xsl:with-param name="type" select="$v"/></xsl:call-template>
      </xsl:when>
      <xsl:when test="string(bIsArray) != ''">
        <xsl:call-template name="array-value"/>
      </xsl:when>
      <xsl:when test="$list &gt; 0 and $lists[number(@iID) = $list]/*[number(@iData) = number($v)]">
        <xsl:value-of select="$lists[number(@iID) = $list]/*[number(@iData) = number($v)]"/>
      </xsl:when>
      <xsl:when test="$v = ''"><xsl:call-template name="none"/></xsl:when>
      <xsl:when test="number(iDataType) = 11">
        <xsl:call-template name="boolean"><xsl:with-param name="text" select="$v"/></xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:call-template name="number"><xsl:with-param name="text" select="$v"/></xsl:call-template></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The elements of an array property: "caption: value" where the element has a caption. -->
  <xsl:template name="array-value">
    <xsl:choose>
      <xsl:when test="not(ArrayElement)"><xsl:call-template name="none"/></xsl:when>
      <xsl:when test="ArrayElement[number(@iStringID) &gt; 0]">
        <xsl:for-each select="ArrayElement">
          <xsl:call-template name="string"><xsl:with-param name="id" select="@iStringID"/></xsl:call-template>
          <xsl:text>: </xsl:text>
          <xsl:call-template name="element"/>
          <xsl:if test="position() != last()"><br/></xsl:if>
        </xsl:for-each>
      </xsl:when>
      <xsl:otherwise>
        <xsl:for-each select="ArrayElement">
          <xsl:call-template name="element"/>
          <xsl:if test="position() != last()"><xsl:text>, </xsl:text></xsl:if>
        </xsl:for-each>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- One array element: a dash for an empty text or the hole value -9999 (no value). -->
  <xsl:template name="element">
    <xsl:choose>
      <xsl:when test="string(.) = '' or number(.) = -9999"><xsl:call-template name="none"/></xsl:when>
      <xsl:otherwise><xsl:call-template name="number"><xsl:with-param name="text" select="string(.)"/></xsl:call-template></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A text as the result pages show it: a number with decimals rounded to two of them (small
       ones keep up to six, so that they do not all read 0.00); whole numbers and other texts as
       they stand. -->
  <xsl:template name="number">
    <xsl:param name="text"/>
    <xsl:variable name="x" select="number($text)"/>
    <xsl:choose>
      <xsl:when test="string($x) = 'NaN' or not(contains($text, '.') or contains($text, 'E') or contains($text, 'e'))">
        <xsl:value-of select="$text"/>
      </xsl:when>
      <xsl:when test="$x = 0"><xsl:text>0</xsl:text></xsl:when>
      <xsl:when test="$x &gt;= 0.01 or $x &lt;= -0.01"><xsl:value-of select="format-number($x, '0.00')"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="format-number($x, '0.######')"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A picture of the local data folder with its caption; a text in the place of a picture
       that could not be written. With a heading (of the level h2 or h3), the heading and the
       picture are kept on one printed page. -->
  <xsl:template name="picture">
    <xsl:param name="file"/>
    <xsl:param name="caption"/>
    <xsl:param name="heading"/>
    <xsl:param name="level" select="'h2'"/>
    <xsl:choose>
      <xsl:when test="string($heading) != ''">
        <div class="keep">
          <xsl:element name="{$level}"><xsl:value-of select="$heading"/></xsl:element>
          <xsl:call-template name="picture-box">
            <xsl:with-param name="file" select="$file"/>
            <xsl:with-param name="caption" select="$caption"/>
          </xsl:call-template>
        </div>
      </xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="picture-box">
          <xsl:with-param name="file" select="$file"/>
          <xsl:with-param name="caption" select="$caption"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="picture-box">
    <xsl:param name="file"/>
    <xsl:param name="caption"/>
    <div class="picture">
      <xsl:choose>
        <xsl:when test="/Project/UnwrittenPictures/Picture[@sFile = $file]">
          <p class="unwritten">The picture could not be drawn (<xsl:value-of select="$file"/>).</p>
        </xsl:when>
        <xsl:otherwise><img src="{$file}" alt="{$caption}"/></xsl:otherwise>
      </xsl:choose>
      <span><xsl:value-of select="$caption"/></span>
    </div>
  </xsl:template>

  <!-- The project: information, site and weather stations, monthly rainfall. -->
  <xsl:template name="project-section">
    <xsl:variable name="info" select="/Project/Class[@sName='clsProjectInfo']"/>
    <xsl:variable name="env" select="/Project/Class[@sName='clsProjectEnv']"/>
    <xsl:variable name="stations" select="$env/colWeatherStations/*"/>
    <div class="keep">
      <h1>Project information</h1>
      <xsl:call-template name="properties"><xsl:with-param name="rows" select="$info/Property"/></xsl:call-template>
    </div>
    <div class="keep">
      <h1>Project site and weather</h1>
      <xsl:call-template name="properties"><xsl:with-param name="rows" select="$env/Property"/></xsl:call-template>
    </div>
    <div class="keep">
    <h2>Weather stations</h2>
    <xsl:choose>
      <xsl:when test="$stations">
        <table>
          <tr><th>Station</th><th>Identifier</th><th>Latitude</th><th>Longitude</th><th>Elevation</th><th>Distance</th><th>Weight</th><th>Selected</th></tr>
          <xsl:for-each select="$stations">
            <tr>
              <td><xsl:value-of select="sDescription"/></td>
              <td><xsl:value-of select="sStationID"/></td>
              <td class="number"><xsl:value-of select="sLatitude"/></td>
              <td class="number"><xsl:value-of select="sLongitude"/></td>
              <td class="number"><xsl:value-of select="sElevation"/></td>
              <td class="number"><xsl:value-of select="sDistance"/></td>
              <td class="number"><xsl:value-of select="xWeight"/></td>
              <td><xsl:call-template name="boolean"><xsl:with-param name="text" select="string(bSelected)"/></xsl:call-template></td>
            </tr>
          </xsl:for-each>
        </table>
        <xsl:if test="$stations[contains(sDescription, '(sample)')]">
          <p class="note">Stations marked "(sample)" and their weather data are generated sample data, not measurements.</p>
        </xsl:if>
      </xsl:when>
      <xsl:otherwise><p class="note">No weather station is selected.</p></xsl:otherwise>
    </xsl:choose>
    </div>
    <xsl:call-template name="picture">
      <xsl:with-param name="file">monthlyrain.png</xsl:with-param>
      <xsl:with-param name="caption">Monthly average rainfall</xsl:with-param>
    </xsl:call-template>
  </xsl:template>

  <!-- The heading and own properties of a strategy. -->
  <xsl:template name="strategy-heading">
    <xsl:param name="s"/>
    <div class="keep">
    <h1>
      <xsl:call-template name="strategy-type-name">
        <xsl:with-param name="type" select="$s/Property[@sName='iStrategyType']/vValue"/>
      </xsl:call-template>
      <xsl:text> strategy: </xsl:text>
      <xsl:value-of select="$s/Property[@sName='sTitle']/vValue"/>
    </h1>
    <xsl:call-template name="properties"><xsl:with-param name="rows" select="$s/Property"/></xsl:call-template>
    </div>
  </xsl:template>

  <!-- One input section: heading and table of the class $name of strategy $s, when it has any. -->
  <xsl:template name="input-section">
    <xsl:param name="s"/>
    <xsl:param name="name"/>
    <xsl:param name="heading"/>
    <xsl:if test="$s/Class[@sName = $name]/Property">
      <div class="keep">
        <h2><xsl:value-of select="$heading"/></h2>
        <xsl:call-template name="properties"><xsl:with-param name="rows" select="$s/Class[@sName = $name]/Property"/></xsl:call-template>
      </div>
    </xsl:if>
  </xsl:template>

  <!-- The inputs of an early-age strategy; with pictures, the input charts the report drew. -->
  <xsl:template name="early-age-inputs">
    <xsl:param name="s"/>
    <xsl:param name="pictures" select="true()"/>
    <xsl:call-template name="input-section"><xsl:with-param name="s" select="$s"/><xsl:with-param name="name">clsStrategyInfo</xsl:with-param><xsl:with-param name="heading">Strategy information</xsl:with-param></xsl:call-template>
    <xsl:call-template name="input-section"><xsl:with-param name="s" select="$s"/><xsl:with-param name="name">clsGeometry</xsl:with-param><xsl:with-param name="heading">Geometry</xsl:with-param></xsl:call-template>
    <xsl:call-template name="input-section"><xsl:with-param name="s" select="$s"/><xsl:with-param name="name">clsSteel</xsl:with-param><xsl:with-param name="heading">Steel</xsl:with-param></xsl:call-template>
    <xsl:call-template name="input-section"><xsl:with-param name="s" select="$s"/><xsl:with-param name="name">clsSlabSupport</xsl:with-param><xsl:with-param name="heading">Slab support</xsl:with-param></xsl:call-template>
    <xsl:if test="$pictures">
      <xsl:call-template name="picture"><xsl:with-param name="file">slabsupport.png</xsl:with-param><xsl:with-param name="caption">Slab support: movement against restraint</xsl:with-param></xsl:call-template>
    </xsl:if>
    <xsl:call-template name="input-section"><xsl:with-param name="s" select="$s"/><xsl:with-param name="name">clsCement</xsl:with-param><xsl:with-param name="heading">Cement</xsl:with-param></xsl:call-template>
    <xsl:call-template name="input-section"><xsl:with-param name="s" select="$s"/><xsl:with-param name="name">clsPCC</xsl:with-param><xsl:with-param name="heading">Concrete (PCC)</xsl:with-param></xsl:call-template>
    <xsl:if test="$pictures">
      <xsl:call-template name="picture"><xsl:with-param name="file">strengthgain.png</xsl:with-param><xsl:with-param name="caption">Strength gain</xsl:with-param></xsl:call-template>
    </xsl:if>
    <xsl:call-template name="input-section"><xsl:with-param name="s" select="$s"/><xsl:with-param name="name">clsEAConstruction</xsl:with-param><xsl:with-param name="heading">Construction</xsl:with-param></xsl:call-template>
    <xsl:call-template name="input-section"><xsl:with-param name="s" select="$s"/><xsl:with-param name="name">clsEAEnvironment</xsl:with-param><xsl:with-param name="heading">Environment during construction</xsl:with-param></xsl:call-template>
    <xsl:if test="$pictures">
      <xsl:call-template name="picture"><xsl:with-param name="file">hourlytemp.png</xsl:with-param><xsl:with-param name="caption">Hourly air temperature</xsl:with-param></xsl:call-template>
      <xsl:call-template name="picture"><xsl:with-param name="file">hourlywind.png</xsl:with-param><xsl:with-param name="caption">Hourly wind speed</xsl:with-param></xsl:call-template>
      <xsl:call-template name="picture"><xsl:with-param name="file">hourlyhumidity.png</xsl:with-param><xsl:with-param name="caption">Hourly relative humidity</xsl:with-param></xsl:call-template>
      <xsl:call-template name="picture"><xsl:with-param name="file">hourlyovercast.png</xsl:with-param><xsl:with-param name="caption">Hourly cloud cover</xsl:with-param></xsl:call-template>
    </xsl:if>
  </xsl:template>

  <!-- Whether strategy $s has been analysed (status 4). -->
  <xsl:template name="no-results">
    <p class="note">This strategy has not been analysed yet: the results below are empty until the analysis is run.</p>
  </xsl:template>

  <!-- The evaporation analysis picture of an early-age strategy. -->
  <xsl:template name="evaporation">
    <xsl:call-template name="picture"><xsl:with-param name="heading">Evaporation rate</xsl:with-param><xsl:with-param name="file">analysisevap.png</xsl:with-param><xsl:with-param name="caption">Evaporation rate during the first hours</xsl:with-param></xsl:call-template>
  </xsl:template>

  <!-- A text result: its caption and its text, or a dash. -->
  <xsl:template name="text-result">
    <xsl:param name="p"/>
    <xsl:param name="heading"/>
    <div class="keep">
    <h3><xsl:value-of select="$heading"/></h3>
    <xsl:choose>
      <xsl:when test="normalize-space($p/vValue) != ''"><p class="warning"><xsl:value-of select="$p/vValue"/></p></xsl:when>
      <xsl:otherwise><p><xsl:call-template name="none"/></p></xsl:otherwise>
    </xsl:choose>
    </div>
  </xsl:template>

  <!-- The comparison: its own properties, the differences of the inputs and, per analysis view,
       its picture and series; $list is the lookup list of its analysis names. -->
  <xsl:template name="comparison-section">
    <xsl:param name="c"/>
    <xsl:param name="list"/>
    <h1>
      <xsl:text>Comparison: </xsl:text>
      <xsl:value-of select="$c/Property[@sName='sTitle']/vValue"/>
    </h1>
    <xsl:call-template name="properties">
      <xsl:with-param name="rows" select="$c/Property"/>
      <xsl:with-param name="comparison" select="$c"/>
    </xsl:call-template>
    <h2>Differences of the inputs</h2>
    <xsl:variable name="rows" select="$c/Differences/Difference"/>
    <xsl:choose>
      <xsl:when test="$rows">
        <table>
          <tr>
            <th>Section</th><th>Input</th><th>Unit</th>
            <xsl:for-each select="$rows[1]/Property[@sName='sNames']/ArrayElement">
              <th><xsl:value-of select="."/></th>
            </xsl:for-each>
          </tr>
          <xsl:for-each select="$rows">
            <xsl:variable name="lk" select="number(Property[@sName='sValues']/iLookupID)"/>
            <xsl:variable name="flags" select="Property[@sName='bConverted']/ArrayElement"/>
            <tr>
              <td><xsl:value-of select="Property[@sName='sSection']/vValue"/></td>
              <td><xsl:value-of select="Property[@sName='sPropString']/vValue"/></td>
              <td class="unit"><xsl:value-of select="Property[@sName='sUnits']/vValue"/></td>
              <xsl:for-each select="Property[@sName='sValues']/ArrayElement">
                <xsl:variable name="n" select="position()"/>
                <xsl:variable name="v" select="string(.)"/>
                <td>
                  <xsl:choose>
                    <xsl:when test="$lk &gt; 0 and $lists[number(@iID) = $lk]/*[number(@iData) = number($v)]">
                      <xsl:value-of select="$lists[number(@iID) = $lk]/*[number(@iData) = number($v)]"/>
                    </xsl:when>
                    <xsl:when test="$v = ''"><xsl:call-template name="none"/></xsl:when>
                    <xsl:otherwise><xsl:value-of select="$v"/></xsl:otherwise>
                  </xsl:choose>
                  <xsl:if test="$flags[position() = $n] = 'True'"><xsl:text> *</xsl:text></xsl:if>
                </td>
              </xsl:for-each>
            </tr>
          </xsl:for-each>
        </table>
        <xsl:if test="$rows/Property[@sName='bConverted']/ArrayElement[. = 'True']">
          <p class="note">* converted into the base strategy's unit.</p>
        </xsl:if>
      </xsl:when>
      <xsl:otherwise><p>The compared strategies do not differ in their inputs.</p></xsl:otherwise>
    </xsl:choose>
    <xsl:for-each select="$c/Class/ComparisonData">
      <xsl:variable name="k" select="position()"/>
      <xsl:variable name="analysis">
        <xsl:call-template name="lookup">
          <xsl:with-param name="list" select="$list"/>
          <xsl:with-param name="value" select="$k"/>
        </xsl:call-template>
      </xsl:variable>
      <xsl:call-template name="picture">
        <xsl:with-param name="heading" select="$analysis"/>
        <xsl:with-param name="file" select="concat('compare', $k, '.png')"/>
        <xsl:with-param name="caption" select="$analysis"/>
      </xsl:call-template>
      <xsl:variable name="series" select="Property[number(@iID) &gt; 0]"/>
      <xsl:choose>
        <xsl:when test="$series">
          <table>
            <tr><th>Strategy</th><th>Unit</th><th>Values</th></tr>
            <xsl:for-each select="$series">
              <xsl:variable name="u" select="number(iUnit)"/>
              <tr>
                <td class="caption"><xsl:value-of select="*[1]"/></td>
                <td class="unit">
                  <xsl:if test="$u &gt; 0 and $u != 70 and $u != 71"><xsl:value-of select="$units[position() = $u]"/></xsl:if>
                </td>
                <td class="series">
                  <xsl:choose>
                    <xsl:when test="not(ArrayElement[string(.) != '' and number(.) != -9999])">
                      <span class="none">no results: the strategy has not been analysed</span>
                    </xsl:when>
                    <xsl:otherwise>
                      <xsl:for-each select="ArrayElement">
                        <xsl:call-template name="element"/>
                        <xsl:if test="position() != last()"><xsl:text>, </xsl:text></xsl:if>
                      </xsl:for-each>
                    </xsl:otherwise>
                  </xsl:choose>
                </td>
              </tr>
            </xsl:for-each>
          </table>
        </xsl:when>
        <xsl:otherwise><p class="note">No series: the compared strategies have no results for this view yet.</p></xsl:otherwise>
      </xsl:choose>
    </xsl:for-each>
  </xsl:template>
</xsl:stylesheet>
